/*
 * Writes Safra's remittance as a flat sequence of 400-position records, with no lotes: a header,
 * one detail for each item and a trailer. FormaSafra reads the item's modality as credit, cheque
 * or slip, and that one answer selects the detail table, the amounts written, the amounts checked
 * and whether the item's discounts and charges enter the trailer. The writing method computes each
 * item's adjustment once, passes it to the detail function and adds it to the totals, so details
 * and trailer agree. One running number links the records, and they must be written in that order.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoSafra.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/LeiauteSemLotes.h"
#include "platform/types/FixedRecord.h"

#include <algorithm>

namespace {

namespace Safra {

constexpr int Largura = 400;

// Each field is given by its first position, counted from 1, and its width, and the next starts
// where it ends: the blank at 101 is 287 wide and stops at 387, just before the constant at 388.
// Changing a width means moving whatever follows.
inline constexpr auto Header = MakeRecord("Header Safra", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "0"),
    RecordField::constant("OPERACAO", 2, "1"),
    RecordField::constant("LITERAL_REMESSA", 3, "REMESSA"),
    RecordField::constant("SERVICO", 10, "11"),
    RecordField::constant("LITERAL_SERVICO", 12, "PAGTOS FORNECED"),
    RecordField::num("IDENTIFICACAO_EMPRESA", 27, 8),
    RecordField::constant("FIXO_35", 35, "S"),
    RecordField::blank("BRANCOS_36", 36, 2),
    RecordField::num("AGENCIA", 38, 7),
    RecordField::blank("BRANCOS_45", 45, 2),
    RecordField::text("NOME_EMPRESA", 47, 30),
    RecordField::num("BANCO", 77, 3),
    RecordField::text("NOME_BANCO", 80, 15),
    RecordField::date("DATA_GRAVACAO", 95, DateForm::DDMMYY),
    RecordField::blank("BRANCOS_101", 101, 287),
    RecordField::constant("FIXO_388", 388, "S"),
    RecordField::num("NUMERO_PAGAMENTO", 389, 6),
    RecordField::num("SEQUENCIAL", 395, 6),
});

// Positions 1-142 of every detail record, and what the credit and cheque
// forms share; FORMA (143-247) is redrawn by each form, the slip form redraws
// up to position 360.
inline constexpr auto Detalhe = MakeRecord("Detalhe Safra", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "1"),
    RecordField::num("TIPO_INSCRICAO", 2, 2),
    RecordField::num("CNPJ_EMPRESA", 4, 14),
    RecordField::num("IDENTIFICACAO_EMPRESA", 18, 8),
    RecordField::blank("BRANCOS_26", 26, 3),
    RecordField::num("AGENCIA", 29, 7),
    RecordField::blank("BRANCOS_36", 36, 2),
    RecordField::textAsIs("USO_EMPRESA", 38, 25).mustFit(),
    RecordField::num("INSCRICAO_FAVORECIDO", 63, 14),
    RecordField::text("TIPO_DOCUMENTO", 77, 3).mustFit(),
    // The title number as typed (letters keep their case and accents).
    RecordField::textAsIs("NUMERO_DOCUMENTO", 80, 10),
    RecordField::constant("FIXO_90", 90, "1"),
    RecordField::blank("BRANCOS_91", 91, 16),
    RecordField::text("TIPO_PESSOA", 107, 1),
    RecordField::constant("FIXO_108", 108, "C"),
    RecordField::num("FORMA_PAGAMENTO", 109, 2),
    RecordField::num("SEQUENCIAL_TITULO", 111, 10),
    RecordField::date("DATA_VENCIMENTO", 121, DateForm::DDMMYY),
    RecordField::amount("VALOR", 127, 13),
    RecordField::text("MODALIDADE", 140, 3),
    RecordField::blank("FORMA", 143, 105),
    RecordField::zeros("ZEROS_248", 248, 16),
    RecordField::text("NOME_FAVORECIDO", 264, 30),
    RecordField::blank("BRANCOS_294", 294, 54),
    RecordField::zeros("ZEROS_348", 348, 13),
    RecordField::date("DATA_PAGAMENTO", 361, DateForm::DDMMYY),
    RecordField::amount("VALOR_PAGAMENTO", 367, 13),
    RecordField::constant("MOEDA", 380, 4, "R$"),
    RecordField::blank("BRANCOS_384", 384, 11),
    RecordField::num("SEQUENCIAL", 395, 6),
});

// The nine fields fill exactly the 105 positions of FORMA, 143 to 247. The blank at 384 is also
// split, to make room for the agency digit at 392 while the sequence number stays at 395.
inline constexpr auto DetalheCredito = Detalhe.renamed("Detalhe Safra (crédito)")
    .replace("FORMA", {
        RecordField::num("BANCO_FAVORECIDO", 143, 3),
        RecordField::num("AGENCIA_FAVORECIDO", 146, 7),
        RecordField::zeros("ZEROS_153", 153, 3),
        RecordField::num("CONTA_FAVORECIDO", 156, 10),
        RecordField::blank("BRANCOS_166", 166, 20),
        RecordField::num("AGENCIA_EMPRESA", 186, 7),
        RecordField::blank("BRANCOS_193", 193, 16),
        RecordField::num("ISPB", 209, 8),
        RecordField::blank("BRANCOS_217", 217, 31),
    })
    .replace("BRANCOS_384", {RecordField::blank("BRANCOS_384", 384, 8), RecordField::text("DIGITO_AGENCIA", 392, 1),
                             RecordField::blank("BRANCOS_393", 393, 2)});

// A cheque names no bank account, so the places where the credit form has bank, agency, account
// and company agency are zeros. The widths 23, 20, 7 and 55 add up to the 105 of FORMA.
inline constexpr auto DetalheCheque = Detalhe.renamed("Detalhe Safra (cheque)").replace("FORMA", {
    RecordField::zeros("ZEROS_143", 143, 23),
    RecordField::blank("BRANCOS_166", 166, 20),
    RecordField::zeros("ZEROS_186", 186, 7),
    RecordField::blank("BRANCOS_193", 193, 55),
});

// Five fields go at once: FORMA, the zeros at 248, the payee's name, the blank at 294 and the
// zeros at 348. The name keeps its place but has to be listed again, because the replacement
// swallows it. The new fields end at 360, right before DATA_PAGAMENTO.
inline constexpr auto DetalheBoleto = Detalhe.renamed("Detalhe Safra (boleto)").replace<5>("FORMA", {
    RecordField::num("BANCO_FAVORECIDO", 143, 3),
    RecordField::zeros("ZEROS_146", 146, 20),
    RecordField::blank("BRANCOS_166", 166, 20),
    RecordField::num("AGENCIA_EMPRESA", 186, 7),
    RecordField::num("NOSSO_NUMERO", 193, 16),
    RecordField::blank("BRANCOS_209", 209, 39),
    RecordField::num("BANCO_BOLETO", 248, 3),
    RecordField::amount("DESCONTOS", 251, 13),
    RecordField::text("NOME_FAVORECIDO", 264, 30),
    RecordField::blank("BRANCOS_294", 294, 10),
    // The slip's bar code as read, left to right: a code read short keeps its
    // blank at the end instead of being shifted behind a leading zero, which
    // would name another bank.
    RecordField::text("CODIGO_BARRAS", 304, 44).mustFit(),
    RecordField::amount("ENCARGOS", 348, 13),
});

// The totals are 15 wide against 13 in the details, which leaves room for sums larger than a
// single item can hold.
inline constexpr auto Trailer = MakeRecord("Trailer Safra", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "9"),
    RecordField::blank("BRANCOS_2", 2, 123),
    RecordField::amount("VALOR_TOTAL", 125, 15),
    RecordField::blank("BRANCOS_140", 140, 109),
    RecordField::amount("ENCARGOS", 249, 15),
    RecordField::blank("BRANCOS_264", 264, 82),
    RecordField::amount("DESCONTOS", 346, 15),
    RecordField::blank("BRANCOS_361", 361, 4),
    RecordField::amount("VALOR_TOTAL_2", 365, 15),
    RecordField::blank("BRANCOS_380", 380, 15),
    RecordField::num("SEQUENCIAL", 395, 6),
});

} // namespace Safra

// Besides the table, this choice governs which fields may be set: a field such as BANCO_FAVORECIDO
// does not exist in the cheque table.
enum class Forma { Credito, Cheque, Boleto };

// Safra's own payment codes: the form is the first whose text contains the
// code ("CC", "DOC" and "TED" credit, "CHQ" cheque, anything else a slip).
Forma FormaSafra(const QString &modalidade)
{
    // The search looks for the modality inside the list, and an empty text is found in any string.
    // Without the isEmpty test an item with no modality would count as credit; with it, the item
    // falls through to the slip. "TED" gives credit, "CHQ" cheque and "COB" slip.
    if (!modalidade.isEmpty() && u"CC, DOC, TED"_qs.contains(modalidade))
        return Forma::Credito;
    if (!modalidade.isEmpty() && u"CHQ"_qs.contains(modalidade))
        return Forma::Cheque;
    return Forma::Boleto;
}

// The payee: the supplier unless the modality names another.
bool Favorecido(const RegistroDados &item)
{
    // This one column decides for the whole record: name, registration and person type switch
    // together, so the payee's data never mix with the supplier's. The test is for null, not for
    // blank text.
    return !item.isNull(u"RAZAO_SOCIAL_FAVORECIDO"_qs);
}

QString Detalhe(const DadosRemessa &d, const RegistroDados &item, const AjusteTitulo &aj, int sequencial)
{
    const QString modalidade = Coluna(item, u"MODALIDADE_PAGAMENTO");
    const Forma forma = FormaSafra(modalidade);
    // Each branch is wrapped in RecordLayout to give the conditional expression one common type
    // for the three tables.
    FixedRecord r(forma == Forma::Credito  ? RecordLayout(Safra::DetalheCredito)
                  : forma == Forma::Cheque ? RecordLayout(Safra::DetalheCheque)
                                           : RecordLayout(Safra::DetalheBoleto));
    const bool favorecido = Favorecido(item);
    r.set("TIPO_INSCRICAO", Coluna(d.parametro, u"TIPO_INSCRICAO_EMPRESA"));
    // The company's CNPJ by its digits (the parameters keep it with its
    // punctuation).
    r.set("CNPJ_EMPRESA", ExtraiNumeros(Coluna(d.parametro, u"CNPJ_EMPRESA")).left(14));
    r.set("IDENTIFICACAO_EMPRESA", Coluna(d.parametro, u"IDENTIFICACAO_EMPRESA").left(8));
    r.set("AGENCIA", Coluna(d.parametro, u"CODIGO_AGENCIA").left(7));
    // A type of one letter plus 24 digits fills the 25 positions: type "D" and item 123 give "D",
    // 21 zeros and "123". The number is trimmed first so that spaces do not end up among the
    // zeros.
    r.set("USO_EMPRESA", Coluna(item, u"TIPO") + Coluna(item, u"SEQUENCIAL_ITEM_PAGAMENTO").trimmed().rightJustified(24, u'0'));
    // The payee's CPF or CNPJ by its digits, zero-filled to 14.
    r.set("INSCRICAO_FAVORECIDO",
          ExtraiNumeros(Coluna(item, favorecido ? u"CNPJ_FAVORECIDO" : u"CGC_FORNECEDOR")).left(14));
    r.set("TIPO_DOCUMENTO", Coluna(item, u"TIPO_DOCUMENTO"));
    r.set("NUMERO_DOCUMENTO", NumeroTituloLimpo(Coluna(item, u"NUMERO_TITULO")));
    // Only "F" gives "1"; any other value, an empty one included, gives "2". Cheques and slips
    // leave the field unset.
    if (forma == Forma::Credito)
        r.set("TIPO_PESSOA", Coluna(item, favorecido ? u"TIPO_PESSOA_FAVORECIDO" : u"TIPO_PESSOA") == u"F"_qs ? u"1"_qs
                                                                                                           : u"2"_qs);
    r.set("FORMA_PAGAMENTO", Coluna(item, u"INDICATIVO_FORMA_PAGAMENTO"));
    r.set("SEQUENCIAL_TITULO", Coluna(item, u"SEQUENCIAL_TITULO_PAGAR"));
    r.set("DATA_VENCIMENTO", item.data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    const Currency valorBruto = item.valor(u"VALOR_BRUTO"_qs);
    // A slip shows its face value here and the amount paid in VALOR_PAGAMENTO; credits and cheques
    // show the gross value in both. For a slip with gross 95.00 and an adjustment of nominal
    // 100.00 and discount 5.00, VALOR is 100.00, DESCONTOS 5.00 and VALOR_PAGAMENTO 95.00.
    r.set("VALOR", forma == Forma::Boleto ? aj.valorNominal : valorBruto);
    r.set("MODALIDADE", modalidade.left(3));
    r.set("NOME_FAVORECIDO",
          Coluna(item, favorecido ? u"RAZAO_SOCIAL_FAVORECIDO" : u"RAZAO_SOCIAL_FORNECEDOR").left(30));
    r.set("DATA_PAGAMENTO", item.data(u"DATA_PAGAMENTO_SEM_FORMATO"_qs));
    r.set("VALOR_PAGAMENTO", valorBruto);
    r.set("SEQUENCIAL", sequencial);
    // From here on come the fields that only one table has; a cheque needs none beyond the common
    // ones.
    if (forma == Forma::Credito) {
        r.set("BANCO_FAVORECIDO", Coluna(item, u"CODIGO_BANCO_FORNECEDOR"));
        r.set("AGENCIA_FAVORECIDO", Coluna(item, u"CODIGO_AGENCIA_FORNECEDOR").left(7));
        r.set("CONTA_FAVORECIDO", Coluna(item, u"CONTA_CORRENTE").left(10));
        r.set("AGENCIA_EMPRESA", Coluna(d.parametro, u"CODIGO_AGENCIA").left(7));
        r.set("ISPB", Coluna(item, u"CODIGO_ISPB").left(8));
        r.set("DIGITO_AGENCIA", Coluna(item, u"DIGITO_AGENCIA_FORNECEDOR").left(1));
    } else if (forma == Forma::Boleto) {
        r.set("BANCO_FAVORECIDO", Coluna(item, u"CODIGO_BANCO_FORNECEDOR").left(3));
        r.set("AGENCIA_EMPRESA", Coluna(d.parametro, u"CODIGO_AGENCIA").left(7));
        // Only what follows the first 15 characters is written; a number of 15 characters or fewer
        // leaves an empty text.
        r.set("NOSSO_NUMERO", Coluna(item, u"NOSSO_NUMERO").mid(15));
        r.set("BANCO_BOLETO", Coluna(item, u"CODIGO_BANCO_FORNECEDOR"));
        // This discount and the charges below are the same figures the caller adds to the trailer
        // for slips.
        r.set("DESCONTOS", aj.descontos);
        r.set("CODIGO_BARRAS", Coluna(item, u"CODIGO_BARRA_BOLETO").left(44));
        r.set("ENCARGOS", aj.encargos);
    }
    return r.toLine();
}

class GeraPagamentoEletronicoSafra final : public GeradorSemLotes
{
public:
    QString nome() const override { return u"Safra"_qs; }
    QString leiauteVerificado(const RegistroDados &) const override { return u"CNAB 400"_qs; }
    bool validaDocumentos() const override { return true; }
    QStringList validaItem(const RegistroDados &, const RegistroDados &) const override { return {}; }

    Currency valorTotalPagamento(const std::vector<RegistroDados> &itens) const override
    {
        // The payment's total is read from the first row, not summed over the rows. The empty test
        // is required because front() on an empty vector is undefined.
        return itens.empty() ? Currency() : itens.front().valor(u"VALOR_TOTAL"_qs);
    }

    // The header is record 1 and the trailer follows the last item, all
    // numbered in six positions.
    int maximoItens() const override { return MaiorNumero(Safra::Trailer, "SEQUENCIAL") - 2; }

    // The trailer takes its total from cont, so ValorTotalGerado has to arrive at zero; an amount
    // already in it would be written as part of this file.
    void escreve(const DadosRemessa &d, const SaidaLinha &saida, ContadoresRemessa &cont) const override
    {
        // The number goes up just before each later record is built. With three items the header
        // is 1, the details 2 to 4 and the trailer 5, which is why maximoItens sets two numbers
        // aside.
        int sequencial = 1;
        FixedRecord h(Safra::Header);
        h.set("IDENTIFICACAO_EMPRESA", Coluna(d.parametro, u"IDENTIFICACAO_EMPRESA").left(8));
        h.set("AGENCIA", Coluna(d.parametro, u"CODIGO_AGENCIA").left(7));
        h.set("NOME_EMPRESA", Coluna(d.parametro, u"RAZAO_SOCIAL_EMPRESA"));
        h.set("BANCO", Coluna(d.parametro, u"CODIGO_BANCO").left(3));
        h.set("NOME_BANCO", Coluna(d.parametro, u"BANCO"));
        h.set("DATA_GRAVACAO", d.agora);
        h.set("NUMERO_PAGAMENTO", Coluna(d.pagamento, u"NUMERO_PAGAMENTO").left(6));
        h.set("SEQUENCIAL", sequencial);
        saida(h.toLine());

        const DateTime dataPagamento = d.pagamento.data(u"DATA_PAGAMENTO"_qs);
        Currency encargos, descontos;
        for (const RegistroDados &item : d.itens.itens()) {
            const AjusteTitulo aj = ajuste(item, dataPagamento, d.agora);
            saida(Detalhe(d, item, aj, ++sequencial));
            // Only the slip table has fields for charges and discounts. Adding them for a credit
            // or a cheque would give a trailer that no longer matches the sum of the details.
            if (FormaSafra(Coluna(item, u"MODALIDADE_PAGAMENTO")) == Forma::Boleto) {
                encargos += aj.encargos;
                descontos += aj.descontos;
            }
            // The gross value is summed because it is what each detail carries in VALOR_PAGAMENTO;
            // a slip's VALOR may differ from it.
            cont.ValorTotalGerado += item.valor(u"VALOR_BRUTO"_qs);
            ++cont.QtdeDetalhes;
            ++cont.itensEscritos;
        }

        // Filled after the loop, when the totals are complete. Both total fields receive the same
        // sum.
        FixedRecord t(Safra::Trailer);
        t.set("VALOR_TOTAL", cont.ValorTotalGerado);
        t.set("ENCARGOS", encargos);
        t.set("DESCONTOS", descontos);
        t.set("VALOR_TOTAL_2", cont.ValorTotalGerado);
        t.set("SEQUENCIAL", ++sequencial);
        saida(t.toLine());
    }

protected:
    // A slip without its face value ("COB" or "CAB") is paid as it stands.
    AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const override
    {
        // All three conditions must hold. With gross 250.00 and no document value, the result is
        // no discount, no charges and nominal 250.00, so the detail shows 250.00 both as VALOR and
        // as VALOR_PAGAMENTO. Any other item gets the base class's adjustment.
        if (item.texto(u"TIPO"_qs) == u"D"_qs
            && ModalidadeEm(item.texto(u"MODALIDADE_PAGAMENTO"_qs), {u"COB", u"CAB"})
            && item.valor(u"VALOR_DOCUMENTO"_qs) == Currency()) {
            const Currency valor = item.valor(u"VALOR_BRUTO"_qs);
            return {Currency(), Currency(), valor};
        }
        return GeradorSemLotes::ajuste(item, dataPagamento, hoje);
    }

    QStringList valoresDoItem(const RegistroDados &item, const AjusteTitulo &a) const override
    {
        const bool boleto = FormaSafra(item.texto(u"MODALIDADE_PAGAMENTO"_qs)) == Forma::Boleto;
        // Credits and cheques write only the gross value, so it is the one amount to check. The 13
        // repeats the width of the detail's amount fields and must follow them if they change.
        if (!boleto)
            return AchadosValores({{u"do pagamento", item.valor(u"VALOR_BRUTO"_qs), 13}});
        return AchadosValores({{u"nominal", a.valorNominal, 13},
                               {u"dos descontos", a.descontos, 13},
                               {u"dos encargos", a.encargos, 13},
                               {u"do pagamento", item.valor(u"VALOR_BRUTO"_qs), 13}});
    }
};

} // namespace

const LeiauteRemessa &LeiauteSafra()
{
    // A single const instance, created on first use; the totals and the running number of a run
    // live in escreve and its counters, not in the object.
    static const GeraPagamentoEletronicoSafra leiaute;
    return leiaute;
}
