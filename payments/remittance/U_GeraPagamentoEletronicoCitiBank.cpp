/*
 * Writes the Citibank payment file: a 600-position line for each item, then one 100-position
 * trailer. All the output passes through escreve, which prices the items, hands each finished line
 * to the output callback and keeps the running counters. The trailer is filled from those same
 * counters, so it must be built after the last payment. The count, value and number limits are
 * exposed separately through maximoItens and valoresDoItem, whose figures follow the field widths
 * of the two tables.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoCitiBank.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/LeiauteSemLotes.h"
#include "platform/types/FixedRecord.h"

#include <algorithm>

namespace {

namespace CitiBank {

// The fields run without gaps from position 1 to 600: each start is the previous start plus its
// width, ending with 499 + 102 - 1 = 600. Changing a width means moving every field after it. The
// payee's account has two alternative places, 313 to 338 for other banks and 434 to 445 for
// Citibank.
inline constexpr auto Pagamento = MakeRecord("Pagamento Citibank", 600, {
    RecordField::constant("REGISTRO", 1, "PAY"),
    RecordField::constant("PAIS", 4, "076"),
    RecordField::num("CONTA", 7, 10),
    RecordField::date("DATA_PAGAMENTO", 17, DateForm::YYMMDD),
    RecordField::num("CODIGO_COMPENSACAO", 23, 3),
    RecordField::num("SEQUENCIAL_ITEM", 26, 15),
    RecordField::num("SEQUENCIA_PAGAMENTO", 41, 8),
    RecordField::num("INSCRICAO_FAVORECIDO", 49, 14),
    RecordField::constant("MOEDA", 63, "BRL"),
    RecordField::blank("BRANCOS_66", 66, 10),
    RecordField::amount("VALOR", 76, 15),
    RecordField::zeros("ZEROS_91", 91, 6),
    RecordField::blank("BRANCOS_97", 97, 60),
    RecordField::zeros("ZEROS_157", 157, 6),
    RecordField::num("TIPO_DOCUMENTO", 163, 2),
    RecordField::constant("FIXO_165", 165, "01"),
    RecordField::text("NOME_FAVORECIDO", 167, 80),
    RecordField::text("ENDERECO", 247, 30),
    RecordField::text("CIDADE", 277, 15),
    RecordField::text("UF", 292, 2),
    RecordField::num("CEP", 294, 8),
    RecordField::zeros("ZEROS_302", 302, 11),
    RecordField::num("BANCO_FAVORECIDO", 313, 3),
    RecordField::num("AGENCIA_FAVORECIDO", 316, 4),
    RecordField::blank("BRANCOS_320", 320, 4),
    RecordField::num("CONTA_FAVORECIDO", 324, 15),
    RecordField::blank("BRANCOS_339", 339, 1),
    RecordField::constant("FIXO_340", 340, "01"),
    RecordField::blank("BRANCOS_342", 342, 47),
    RecordField::zeros("ZEROS_389", 389, 45),
    RecordField::num("CONTA_CITIBANK", 434, 10),
    RecordField::num("PAGAMENTO_CITIBANK", 444, 2),
    RecordField::num("FILIAL", 446, 3),
    RecordField::num("LINHA_DIGITAVEL", 449, 50),
    RecordField::blank("BRANCOS_499", 499, 102),
});

// The last blank field starts at 64 and is 37 wide, which closes the record at 100. The number of
// payments appears twice, and both fields are set from the same counter.
inline constexpr auto Trailer = MakeRecord("Trailer Citibank", 100, {
    RecordField::constant("REGISTRO", 1, "TRL"),
    RecordField::num("QTDE_PAGAMENTOS", 4, 15),
    RecordField::amount("VALOR_TOTAL", 19, 15),
    RecordField::zeros("ZEROS_34", 34, 15),
    RecordField::num("QTDE_PAGAMENTOS_2", 49, 15),
    RecordField::blank("BRANCOS_64", 64, 37),
});

} // namespace CitiBank

// Fills one payment line. The amount and the number are passed in, not read from the item, so that
// escreve can add up exactly what is written here.
QString PagamentoCitiBank(const RegistroDados &pagamento, const RegistroDados &parametro, const RegistroDados &item,
                          Currency valor, int sequencia)
{
    // Shortens the many column reads below. It holds the item by reference and is used only within
    // this call.
    auto col = [&](const char16_t *c) { return item.texto(QString::fromUtf16(c)); };
    // A payee at Citibank itself is paid into its account of positions 434-443.
    const bool citibank = col(u"CODIGO_BANCO_FORNECEDOR") == u"745"_qs;
    FixedRecord r(CitiBank::Pagamento);
    r.set("CONTA", parametro.texto(u"NUMERO_CONTA"_qs).left(10));
    r.set("DATA_PAGAMENTO", pagamento.data(u"DATA_PAGAMENTO"_qs));
    r.set("CODIGO_COMPENSACAO", col(u"CODIGO_COMPENSACAO").left(3));
    r.set("SEQUENCIAL_ITEM", col(u"SEQUENCIAL_ITEM_PAGAMENTO").trimmed());
    r.set("SEQUENCIA_PAGAMENTO", sequencia);
    // Punctuation is removed before the cut; the other way round, a formatted CNPJ of 18
    // characters would lose its last digits.
    r.set("INSCRICAO_FAVORECIDO", ExtraiNumeros(col(u"CNPJ_FAVORECIDO")).left(14));
    r.set("VALOR", valor);
    r.set("TIPO_DOCUMENTO", col(u"TIPO_DOCUMENTO").trimmed());
    r.set("NOME_FAVORECIDO", col(u"RAZAO_SOCIAL_FAVORECIDO"));
    r.set("ENDERECO", col(u"ENDERECO_FORNECEDOR"));
    r.set("CIDADE", col(u"CIDADE_FORNECEDOR"));
    r.set("UF", col(u"UF_FORNECEDOR"));
    r.set("CEP", FormataNumero8Digitos(col(u"CEP_FORNECEDOR")).left(8));
    // The two branches fill different fields, so a payee is described in one place only. The
    // account is cut to ten characters at Citibank and to fifteen elsewhere, matching the widths
    // of those fields.
    if (citibank) {
        r.set("CONTA_CITIBANK", col(u"CONTA_CORRENTE").left(10));
        r.set("PAGAMENTO_CITIBANK", u"01"_qs);
    } else {
        r.set("BANCO_FAVORECIDO", col(u"CODIGO_BANCO_FORNECEDOR").left(3));
        r.set("AGENCIA_FAVORECIDO", col(u"CODIGO_AGENCIA_FORNECEDOR").left(4));
        r.set("CONTA_FAVORECIDO", col(u"CONTA_CORRENTE").left(15));
    }
    r.set("FILIAL", col(u"CODIGO_FILIAL").left(3));
    // The digits of the digitable line, as typed with or without its dots.
    r.set("LINHA_DIGITAVEL", ExtraiNumeros(col(u"LINHA_DIGITAVEL_BOLETO")).left(50));
    return r.toLine();
}

class GeraPagamentoEletronicoCitiBank final : public GeradorSemLotes
{
public:
    QString nome() const override { return u"Citibank"_qs; }
    QString leiauteVerificado(const RegistroDados &) const override { return u"CNAB 600"_qs; }
    bool validaDocumentos() const override { return true; }

    // Only form "073" on an item of TIPO "D" needs the destination branch, and a value made of
    // spaces counts as absent. The form has three digits here, so "73" would not match.
    QStringList validaItem(const RegistroDados &item, const RegistroDados &) const override
    {
        QStringList achados;
        if (item.texto(u"TIPO"_qs) == u"D"_qs && item.texto(u"MODALIDADE_PAGAMENTO"_qs) == u"073"_qs
            && item.texto(u"CODIGO_FILIAL"_qs).trimmed().isEmpty())
            achados << u"Na Modalidade (Cheque Administrativo) deve ser informado a \"Filial de Destino\"!"_qs;
        return achados;
    }

    // Gives back a default Currency because escreve works out the total itself from the nominal
    // values.
    Currency valorTotalPagamento(const std::vector<RegistroDados> &) const override { return {}; }

    // The first payment record is number 2, in eight positions.
    int maximoItens() const override
    {
        // The smaller of two limits holds. Payment numbers start at 2, so a largest number of
        // 99999999 leaves room for 99999998 items; the trailer's count field sets the other limit.
        return std::min(MaiorNumero(CitiBank::Pagamento, "SEQUENCIA_PAGAMENTO") - 1,
                        MaiorNumero(CitiBank::Trailer, "QTDE_PAGAMENTOS"));
    }

    // The payment records carry the nominal values; the trailer and the file
    // check add up those same amounts, so records and trailer always agree.
    void escreve(const DadosRemessa &dados, const SaidaLinha &saida, ContadoresRemessa &cont) const override
    {
        const DateTime dataPagamento = dados.pagamento.data(u"DATA_PAGAMENTO"_qs);
        const std::vector<RegistroDados> itens = dados.itens.itens();
        // The payment total is reset and summed in a pass of its own, before the first line goes
        // out. The generated total and the item count are not reset here, so the counters must
        // arrive at zero for the trailer to be right.
        cont.ValorTotalPagamento = Currency();
        for (const RegistroDados &item : itens)
            cont.ValorTotalPagamento += ajuste(item, dataPagamento, dados.agora).valorNominal;
        // The first payment record carries 2: the count starts at 1 before it.
        int sequencia = 1;
        for (const RegistroDados &item : itens) {
            // Raised before use: three items are numbered 2, 3 and 4.
            ++sequencia;
            const Currency valor = ajuste(item, dataPagamento, dados.agora).valorNominal;
            saida(PagamentoCitiBank(dados.pagamento, dados.parametro, item, valor, sequencia));
            // Totals and counts grow only after the line has been handed over, so a callback that
            // throws leaves that item uncounted.
            cont.ValorTotalGerado += valor;
            ++cont.QtdeRegistrosGerados;
            ++cont.QtdeDetalhes;
            ++cont.itensEscritos;
        }
        // With no items the loops do nothing, and the file is a single trailer with zero counts
        // and total.
        FixedRecord t(CitiBank::Trailer);
        t.set("QTDE_PAGAMENTOS", cont.itensEscritos);
        t.set("VALOR_TOTAL", cont.ValorTotalGerado);
        t.set("QTDE_PAGAMENTOS_2", cont.itensEscritos);
        saida(t.toLine());
        // The trailer counts as a control record and as a detail, but not among the generated
        // records. From zero, three items give 3 generated, 4 details and 1 control record.
        ++cont.QtdeRegistrosControle;
        ++cont.QtdeDetalhes;
    }

protected:
    // Checks the same nominal value that escreve writes, against the 15 digits of the VALOR field;
    // if that field changes width, this number has to follow.
    QStringList valoresDoItem(const RegistroDados &, const AjusteTitulo &a) const override
    {
        return AchadosValores({{u"do pagamento", a.valorNominal, 15}});
    }
};

} // namespace

const LeiauteRemessa &LeiauteCitiBank()
{
    // The layout has no data members, so one const instance, built at the first call, serves all
    // callers.
    static const GeraPagamentoEletronicoCitiBank leiaute;
    return leiaute;
}
