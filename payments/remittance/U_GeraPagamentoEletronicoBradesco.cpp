/*
 * Checks and writes a remittance of fixed 500-position lines: one header, one transaction per
 * payment item and one trailer. The constexpr tables fix the position and width of each field, and
 * the free functions fill a transaction from the item's columns, branching mostly on
 * MODALIDADE_PAGAMENTO. The class at the end plugs these into the generator interface: validaItem
 * reports missing or unusable data, valoresDoItem checks that amounts fit, and escreve sends the
 * finished lines to the output callback. Valores is used both for checking and for writing, so the
 * amounts examined are the amounts written. Totals and counts travel in the caller's
 * ContadoresRemessa; the class has no fields of its own.
 */
#include "payments/remittance/U_GeraPagamentoEletronicoBradesco.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/LeiauteSemLotes.h"
#include "platform/types/AccentFolding.h"
#include "platform/types/FixedRecord.h"

#include <algorithm>

namespace {

namespace PagFor {

// Shared by the three tables. In each, a field's start plus its width is the start of the next
// field, and the last field ends on position 500.
constexpr int Largura = 500;

// A constant takes its width from its text: "20" at 66 fills 66 and 67, so the next field starts
// at 68. BRANCOS_107 covers 388 positions and ends at 494, just before SEQUENCIAL. Changing one
// width means moving the fields behind it or adjusting a blank filler.
inline constexpr auto Header = MakeRecord("Header PagFor", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "0"),
    RecordField::num("IDENTIFICACAO_EMPRESA", 2, 8),
    RecordField::constant("TIPO_INSCRICAO", 10, "2"),
    RecordField::num("CNPJ_EMPRESA", 11, 15),
    RecordField::text("NOME_EMPRESA", 26, 40),
    RecordField::constant("TIPO_SERVICO", 66, "20"),
    RecordField::constant("CODIGO_ORIGEM", 68, "1"),
    RecordField::num("NUMERO_REMESSA", 69, 5),
    RecordField::zeros("NUMERO_RETORNO", 74, 5),
    RecordField::date("DATA_GRAVACAO", 79, DateForm::YYYYMMDD),
    RecordField::date("HORA_GRAVACAO", 87, DateForm::HHNNSS),
    RecordField::blank("BRANCOS_93", 93, 13),
    RecordField::constant("TIPO_PROCESSAMENTO", 106, "0"),
    RecordField::blank("BRANCOS_107", 107, 388),
    RecordField::num("SEQUENCIAL", 495, 6),
});

// One table serves every modality, so several fields apply to some modalities and not others;
// Transacao, Favorecido and Conta set those conditionally. The widths of the four amounts are
// repeated in valoresDoItem and have to change together with it.
inline constexpr auto Transacao = MakeRecord("Transação PagFor", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "1"),
    RecordField::num("TIPO_INSCRICAO", 2, 1),
    RecordField::num("INSCRICAO", 3, 15),
    RecordField::text("NOME", 18, 30),
    RecordField::text("ENDERECO", 48, 40),
    RecordField::num("CEP", 88, 8),
    RecordField::num("BANCO", 96, 3),
    RecordField::num("AGENCIA", 99, 5),
    RecordField::text("DIGITO_AGENCIA", 104, 1),
    RecordField::num("CONTA", 105, 13),
    RecordField::text("DIGITO_CONTA", 118, 2),
    RecordField::textAsIs("NUMERO_PAGAMENTO", 120, 16).mustFit(),
    RecordField::num("CARTEIRA", 136, 3),
    RecordField::num("NOSSO_NUMERO", 139, 12),
    RecordField::blank("BRANCOS_151", 151, 15),
    RecordField::date("DATA_VENCIMENTO", 166, DateForm::YYYYMMDD),
    RecordField::date("DATA_EMISSAO", 174, DateForm::YYYYMMDD),
    RecordField::date("DATA_DESCONTO", 182, DateForm::YYYYMMDD),
    RecordField::zeros("ZERO_190", 190, 1),
    RecordField::num("FATOR_VENCIMENTO", 191, 4),
    RecordField::amount("VALOR_DOCUMENTO", 195, 10),
    RecordField::amount("VALOR_PAGAMENTO", 205, 15),
    RecordField::amount("VALOR_DESCONTO", 220, 15),
    RecordField::amount("VALOR_ACRESCIMO", 235, 15),
    RecordField::num("TIPO_DOCUMENTO", 250, 2),
    RecordField::num("NUMERO_DOCUMENTO", 252, 10),
    RecordField::blank("BRANCOS_262", 262, 2),
    RecordField::num("MODALIDADE", 264, 2),
    RecordField::date("DATA_EFETIVACAO", 266, DateForm::YYYYMMDD),
    RecordField::blank("BRANCOS_274", 274, 3),
    RecordField::constant("MOEDA", 277, "01"),
    RecordField::blank("BRANCOS_279", 279, 10),
    RecordField::num("TIPO_MOVIMENTO", 289, 1),
    RecordField::constant("CODIGO_MOVIMENTO", 290, "00"),
    RecordField::textAsIs("HORA_CONSULTA_SALDO", 292, 4).mustFit(),
    RecordField::blank("BRANCOS_296", 296, 78),
    RecordField::text("INFORMACAO_COMPLEMENTAR", 374, 40).mustFit(),
    RecordField::zeros("CODIGO_LANCAMENTO", 414, 2),
    // The title number without accents, its letters in their own case.
    RecordField::textAsIs("NUMERO_TITULO", 416, 35).mustFit(),
    RecordField::blank("BRANCOS_451", 451, 22),
    RecordField::num("CODIGO_AREA", 473, 5),
    RecordField::blank("BRANCOS_478", 478, 1),
    RecordField::num("TIPO_CONTA", 479, 1),
    RecordField::num("CONTA_COMPLEMENTAR", 480, 7),
    RecordField::blank("BRANCOS_487", 487, 8),
    RecordField::num("SEQUENCIAL", 495, 6),
});

// QTDE_REGISTROS and SEQUENCIAL receive the same number, because the trailer is the last record
// and counts itself. maximoItens reads the capacity of both fields from this table, so changing
// their width moves the item limit too.
inline constexpr auto Trailer = MakeRecord("Trailer PagFor", Largura, {
    RecordField::constant("TIPO_REGISTRO", 1, "9"),
    RecordField::num("QTDE_REGISTROS", 2, 6),
    RecordField::amount("VALOR_TOTAL", 8, 17),
    RecordField::blank("BRANCOS_25", 25, 470),
    RecordField::num("SEQUENCIAL", 495, 6),
});

} // namespace PagFor

// The modalities this layout accepts. A new one must be added here and also considered in Conta,
// InformacaoComplementar and validaItem, which each branch on the code.
bool FormaConhecida(const QString &m)
{
    return ModalidadeEm(m, {u"01", u"02", u"03", u"05", u"07", u"08", u"30", u"31"});
}

// Compared as a number, so leading zeros don't matter: "0237" and "237" both match. Empty or
// non-numeric text converts to 0 and counts as another bank.
bool BancoBradesco(const RegistroDados &item)
{
    return Coluna(item, u"CODIGO_BANCO_FORNECEDOR").trimmed().toInt() == 237;
}

// What a title's transaction record carries: the document value, the
// deductions and the additions written (those not written are zero).
struct ValoresPagFor {
    Currency documento;
    Currency deducoes;
    Currency acrescimos;
};

ValoresPagFor Valores(const RegistroDados &item, const AjusteTitulo &aj)
{
    ValoresPagFor v;
    const QString m = Coluna(item, u"MODALIDADE_PAGAMENTO");
    // Items that aren't titles keep a document value of zero. For modality 31 the value comes
    // straight from the item's VALOR_DOCUMENTO, while other titles use the nominal value worked
    // out in the adjustment.
    if (Coluna(item, u"TIPO") == u"D"_qs)
        v.documento = m == u"31"_qs ? item.valor(u"VALOR_DOCUMENTO"_qs) : aj.valorNominal;
    // At most one of the two amounts is written. A positive discount wins and the additions then
    // stay at zero; zero or negative amounts leave both at zero.
    if (aj.descontos > Currency())
        v.deducoes = aj.descontos;
    else if (aj.encargos > Currency())
        v.acrescimos = aj.encargos;
    return v;
}

// Positions 374-413 by payment form.
QString InformacaoComplementar(const RegistroDados &item)
{
    // Each composed text below adds up to the field's 40 positions. The justified functions pad
    // but don't cut, so a column longer than its slot would push the rest to the right and make
    // the text too long.
    const QString m = Coluna(item, u"MODALIDADE_PAGAMENTO");
    const QString campoLivre = Coluna(item, u"CAMPO_LIVRE");
    // Gives exactly one character, a space when the column is empty, so the parts that follow keep
    // their positions.
    auto primeiro = [&](const char16_t *coluna) { return Coluna(item, coluna).left(1).leftJustified(1, u' '); };
    // 1 + 6 + 2 + 2 + 29 = 40. The two codes are padded with zeros on the left, so "1" becomes
    // "01" and an empty one "00".
    if (ModalidadeEm(m, {u"03", u"07", u"08"}))
        return campoLivre.left(1).leftJustified(1, u' ') + u"000000"_qs
               + Coluna(item, u"FINALIDADE_DOC").rightJustified(2, u'0')
               + Coluna(item, u"TIPO_CONTA_TITULO_PAGAR").rightJustified(2, u'0') + QString(29, u' ');
    // 25 + 1 + 1 + 13 = 40.
    if (m == u"31"_qs)
        return campoLivre.left(25).leftJustified(25, u' ') + primeiro(u"DIGITO_CODIGO_BARRA") + primeiro(u"CODIGO_INDICE")
               + QString(13, u' ');
    // 25 + 1 + 1 + 2 + 4 + 7 = 40. A modality 30 item whose supplier bank is 237 skips this branch
    // and gets an empty text.
    if (m == u"30"_qs && !BancoBradesco(item))
        return campoLivre.left(25).leftJustified(25, u' ') + primeiro(u"DIGITO_CODIGO_BARRA") + primeiro(u"MOEDA")
               + Coluna(item, u"RECONHECIMENTO_DIVIDA").leftJustified(2, u' ')
               + Coluna(item, u"CODIGO_MOTIVO_ALEGACAO").leftJustified(4, u' ') + QString(7, u' ');
    if (m == u"02"_qs)
        return Coluna(item, u"INSTRUCAO").left(40);
    // Reached by modalities 01 and 05, and by 30 when the supplier's bank is Bradesco.
    return {};
}

// The payee (positions 2-95): the supplier, or the payee the modality names.
void Favorecido(FixedRecord &r, const RegistroDados &item)
{
    // A null payee name means that the supplier is the payee. The choice covers the whole block,
    // so name, kind of person and registration number come from the same party.
    if (item.isNull(u"RAZAO_SOCIAL_FAVORECIDO"_qs)) {
        // Anything other than "F", an empty value included, is treated as a company: type 2 with
        // the CNPJ.
        const bool pessoa = Coluna(item, u"TIPO_PESSOA") == u"F"_qs;
        r.set("TIPO_INSCRICAO", pessoa ? 1 : 2);
        r.set("INSCRICAO", pessoa ? Coluna(item, u"CPF_FORNECEDOR")
                                  : FormataNumero15Digitos(Coluna(item, u"CGC_FORNECEDOR")));
        r.set("NOME", Coluna(item, u"RAZAO_SOCIAL_FORNECEDOR"));
        r.set("ENDERECO", Coluna(item, u"ENDERECO_FORNECEDOR"));
        r.set("CEP", FormataNumero8Digitos(Coluna(item, u"CEP_FORNECEDOR")).left(8));
        return;
    }
    // The named payee has no address columns here, so ENDERECO and CEP aren't set; filling them
    // from the supplier would mix two parties in one record.
    const bool pessoa = Coluna(item, u"TIPO_PESSOA_FAVORECIDO") == u"F"_qs;
    r.set("TIPO_INSCRICAO", pessoa ? 1 : 2);
    r.set("INSCRICAO", pessoa ? Coluna(item, u"CPF_FAVORECIDO")
                              : FormataNumero15Digitos(Coluna(item, u"CNPJ_FAVORECIDO")));
    r.set("NOME", Coluna(item, u"RAZAO_SOCIAL_FAVORECIDO"));
}

// The payee's bank account (positions 96-119).
void Conta(FixedRecord &r, const RegistroDados &item)
{
    const QString m = Coluna(item, u"MODALIDADE_PAGAMENTO");
    // Modalities 01, 02 and 05 write bank 237 whatever the supplier's row says. The others write
    // the supplier's own bank.
    r.set("BANCO", ModalidadeEm(m, {u"01", u"02", u"05"}) ? u"237"_qs : Coluna(item, u"CODIGO_BANCO_FORNECEDOR"));
    // Full account details go out for these modalities, and for 31 when the slip is Bradesco's.
    // Modality 30, and 31 of another bank, carry the bank code alone.
    if (ModalidadeEm(m, {u"01", u"03", u"05", u"07", u"08"}) || (m == u"31"_qs && BancoBradesco(item))) {
        r.set("AGENCIA", Coluna(item, u"CODIGO_AGENCIA_FORNECEDOR"));
        r.set("DIGITO_AGENCIA", Coluna(item, u"DIGITO_AGENCIA_FORNECEDOR"));
        r.set("CONTA", Coluna(item, u"CONTA_CORRENTE"));
        r.set("DIGITO_CONTA", Coluna(item, u"DIGITO_CONTA_CORRENTE").trimmed());
    } else if (m == u"02"_qs) {
        // Modality 02 names a branch but no account. An empty branch digit becomes "0".
        r.set("AGENCIA", Coluna(item, u"CODIGO_AGENCIA_FORNECEDOR"));
        r.set("DIGITO_AGENCIA", Coluna(item, u"DIGITO_AGENCIA_FORNECEDOR").rightJustified(1, u'0'));
    }
}

// Builds one transaction line. Favorecido fills positions 2 to 95 and Conta 96 to 119; the rest is
// set here. The table is written as PagFor::Transacao because this function has the same name.
QString Transacao(const DadosRemessa &d, const RegistroDados &item, const AjusteTitulo &aj, int sequencial)
{
    const QString m = Coluna(item, u"MODALIDADE_PAGAMENTO");
    const bool titulo = Coluna(item, u"TIPO") == u"D"_qs;
    const ValoresPagFor v = Valores(item, aj);
    FixedRecord r(PagFor::Transacao);
    Favorecido(r, item);
    Conta(r, item);
    // Modality 30 identifies the payment by its tracking code. The others join the item's type and
    // sequence: type "D" with sequence "1234" gives "D1234", which must fit 16 positions.
    r.set("NUMERO_PAGAMENTO", m == u"30"_qs ? Coluna(item, u"CODIGO_RASTREAMENTO").trimmed()
                                           : Coluna(item, u"TIPO") + Coluna(item, u"SEQUENCIAL_ITEM_PAGAMENTO").trimmed());
    if (m == u"31"_qs && BancoBradesco(item)) {
        r.set("CARTEIRA", Coluna(item, u"CARTEIRA"));
        r.set("NOSSO_NUMERO", Coluna(item, u"NOSSO_NUMERO"));
    }
    const DateTime vencimento = item.data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs);
    const DateTime dataDesconto = item.data(u"DATA_DESCONTO1"_qs);
    r.set("DATA_VENCIMENTO", vencimento);
    r.set("DATA_EMISSAO", item.data(u"DATA_EMISSAO"_qs));
    // A deduction needs a discount date, so the due date stands in when the item has none. Without
    // a deduction an empty date is passed on as it is.
    r.set("DATA_DESCONTO", dataDesconto.isZero() && v.deducoes > Currency() ? vencimento : dataDesconto);
    if (m == u"31"_qs)
        r.set("FATOR_VENCIMENTO", Coluna(item, u"FATOR_VENCIMENTO"));
    r.set("VALOR_DOCUMENTO", v.documento);
    // The same column that escreve adds to the trailer total, so the total equals the sum of the
    // transaction records.
    r.set("VALOR_PAGAMENTO", item.valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_DESCONTO", v.deducoes);
    r.set("VALOR_ACRESCIMO", v.acrescimos);
    const QString tipoDocumento = Coluna(item, u"TIPO_DOCUMENTO");
    // Items that aren't titles are "01". A title keeps its own document type under modality 01 and
    // is "04" under any other.
    r.set("TIPO_DOCUMENTO", !titulo ? u"01"_qs : m == u"01"_qs ? tipoDocumento : u"04"_qs);
    // validaItem tests the same condition and requires the cleaned number to be numeric. Keep both
    // conditions equal, or an unchecked number reaches this numeric field.
    if (titulo && m == u"01"_qs && ModalidadeEm(tipoDocumento, {u"01", u"03"}))
        r.set("NUMERO_DOCUMENTO", NumeroTituloLimpo(Coluna(item, u"NUMERO_TITULO")));
    r.set("MODALIDADE", m);
    // Taken from the payment, not from the item, so all transactions of a file carry the same
    // date.
    r.set("DATA_EFETIVACAO", d.pagamento.data(u"DATA_PAGAMENTO"_qs));
    r.set("TIPO_MOVIMENTO", m == u"30"_qs ? 5 : 0);
    r.set("HORA_CONSULTA_SALDO", Coluna(item, u"HORA_CONSULTA_SALDO"));
    r.set("INFORMACAO_COMPLEMENTAR", InformacaoComplementar(item));
    r.set("NUMERO_TITULO", FoldAccents(Coluna(item, u"NUMERO_TITULO")).trimmed());
    r.set("CODIGO_AREA", Coluna(item, u"ORIGEM") == u"L"_qs ? 298 : 0);
    if (ModalidadeEm(m, {u"01", u"05"}))
        r.set("TIPO_CONTA", Coluna(item, u"TIPO_CONTA") == u"PP"_qs ? 2 : 1);
    r.set("CONTA_COMPLEMENTAR", Coluna(d.parametro, u"CONTA_COMPLEMENTAR"));
    r.set("SEQUENCIAL", sequencial);
    return r.toLine();
}

class GeraPagamentoEletronicoBradesco final : public GeradorSemLotes
{
public:
    QString nome() const override { return u"Bradesco PagFor"_qs; }
    // PagFor records are 500 wide whether or not the bank is set to "CNAB 500"
    // (a company may send Bradesco CNAB 240 files too).
    QString leiauteVerificado(const RegistroDados &) const override { return u"CNAB 500"_qs; }
    bool validaDocumentos() const override { return true; }

    // Adds one message per problem and doesn't stop at the first, so the user sees all that is
    // wrong with an item at once. An empty list means that no problem was found here.
    QStringList validaItem(const RegistroDados &item, const RegistroDados &) const override
    {
        QStringList achados;
        const QString m = Coluna(item, u"MODALIDADE_PAGAMENTO");
        const bool bradesco = BancoBradesco(item);
        const QString contaCompleta =
            u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs;
        if (ModalidadeEm(m, {u"03", u"07", u"08", u"31"}) && Vazio(item, u"CODIGO_BANCO_FORNECEDOR"))
            achados << u"Código banco fornecedor incorreto!"_qs;
        // Modalities 01 and 05, and 31 for Bradesco, need all four parts. The transfers 03, 07 and
        // 08 have their own test below, which doesn't ask for the branch digit.
        const bool semConta = Vazio(item, u"CODIGO_AGENCIA_FORNECEDOR") || Vazio(item, u"DIGITO_AGENCIA_FORNECEDOR")
                              || Vazio(item, u"CONTA_CORRENTE") || Vazio(item, u"DIGITO_CONTA_CORRENTE");
        if (m == u"31"_qs && bradesco && semConta)
            achados << contaCompleta;
        if (m == u"02"_qs && (Vazio(item, u"CODIGO_AGENCIA_FORNECEDOR") || Vazio(item, u"DIGITO_AGENCIA_FORNECEDOR")))
            achados << u"Verifique a Agencia e dígito da Agência!"_qs;
        if (ModalidadeEm(m, {u"01", u"05"}) && semConta)
            achados << contaCompleta;
        if (ModalidadeEm(m, {u"03", u"07", u"08"})
            && (Vazio(item, u"CODIGO_AGENCIA_FORNECEDOR") || Vazio(item, u"CONTA_CORRENTE")
                || Vazio(item, u"DIGITO_CONTA_CORRENTE")))
            achados << u"Verifique a Agencia, Conta corrente e dígito da Conta_Corrente!"_qs;
        if (m == u"31"_qs && bradesco && Vazio(item, u"CARTEIRA"))
            achados << u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
        if (m == u"31"_qs && bradesco && Vazio(item, u"NOSSO_NUMERO"))
            achados << u"O campo \"Nosso Número\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
        if (Coluna(item, u"TIPO") == u"D"_qs && m == u"01"_qs
            && ModalidadeEm(Coluna(item, u"TIPO_DOCUMENTO"), {u"01", u"03"})) {
            bool numero = false;
            // The conversion is used for its flag alone: it fails on empty text, on letters and on
            // numbers beyond 64 bits.
            NumeroTituloLimpo(Coluna(item, u"NUMERO_TITULO")).toLongLong(&numero);
            if (!numero)
                achados << u"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"_qs;
        }
        if (m == u"31"_qs)
            AchadosCodigoBarras(item, achados);
        // A form without its bank and complementary fields would leave the
        // record short.
        if (!m.trimmed().isEmpty() && !FormaConhecida(m))
            achados << u"Modalidade de pagamento %1 não é aceita neste leiaute!"_qs.arg(m);
        return achados;
    }

    Currency valorTotalPagamento(const std::vector<RegistroDados> &itens) const override
    {
        // Each call reads the total from the first row instead of adding up the items; an empty
        // list gives zero.
        return itens.empty() ? Currency() : itens.front().valor(u"VALOR_TOTAL"_qs);
    }

    // The header is record 1 and the trailer follows the last item, all
    // numbered in six positions; the trailer counts them in six more.
    int maximoItens() const override
    {
        // The smaller capacity decides, less two for header and trailer. With six digits that is
        // 999999 - 2 = 999997 items.
        return std::min(MaiorNumero(PagFor::Trailer, "SEQUENCIAL"), MaiorNumero(PagFor::Trailer, "QTDE_REGISTROS")) - 2;
    }

    void escreve(const DadosRemessa &d, const SaidaLinha &saida, ContadoresRemessa &cont) const override
    {
        // With three items the header is 1, the items are 2 to 4 and the trailer is 3 + 2 = 5. The
        // trailer number comes from cont, which isn't reset here, so the caller has to pass
        // counters that start at zero.
        int sequencial = 1;
        FixedRecord h(PagFor::Header);
        h.set("IDENTIFICACAO_EMPRESA", Coluna(d.parametro, u"IDENTIFICACAO_EMPRESA"));
        h.set("CNPJ_EMPRESA", FormataNumero15Digitos(Coluna(d.parametro, u"CNPJ_EMPRESA")));
        h.set("NOME_EMPRESA", Coluna(d.parametro, u"RAZAO_SOCIAL_EMPRESA"));
        h.set("NUMERO_REMESSA", Coluna(d.pagamento, u"NUMERO_PAGAMENTO"));
        h.set("DATA_GRAVACAO", d.agora);
        h.set("HORA_GRAVACAO", d.agora);
        h.set("SEQUENCIAL", sequencial);
        saida(h.toLine());

        const DateTime dataPagamento = d.pagamento.data(u"DATA_PAGAMENTO"_qs);
        for (const RegistroDados &item : d.itens.itens()) {
            // The increment happens before the call, so the first item gets number 2.
            saida(Transacao(d, item, ajuste(item, dataPagamento, d.agora), ++sequencial));
            cont.ValorTotalGerado += item.valor(u"VALOR_BRUTO"_qs);
            ++cont.QtdeDetalhes;
            ++cont.itensEscritos;
        }

        FixedRecord t(PagFor::Trailer);
        t.set("QTDE_REGISTROS", cont.QtdeDetalhes + 2);
        t.set("VALOR_TOTAL", cont.ValorTotalGerado);
        t.set("SEQUENCIAL", cont.QtdeDetalhes + 2);
        saida(t.toLine());
    }

protected:
    // A slip of another bank without its face value is paid as it stands.
    AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const override
    {
        AjusteTitulo aj = GeradorSemLotes::ajuste(item, dataPagamento, hoje);
        // Replaces the inherited adjustment when a modality 31 title has no document value.
        // Valores still reads VALOR_DOCUMENTO for this modality, so the document value is written
        // as zero while the payment amount is the gross value.
        if (item.texto(u"TIPO"_qs) == u"D"_qs && item.texto(u"MODALIDADE_PAGAMENTO"_qs) == u"31"_qs
            && item.valor(u"VALOR_DOCUMENTO"_qs) == Currency())
            aj = {Currency(), Currency(), item.valor(u"VALOR_BRUTO"_qs)};
        return aj;
    }

    QStringList valoresDoItem(const RegistroDados &item, const AjusteTitulo &aj) const override
    {
        // The widths 10, 15, 15 and 15 repeat those of the amount fields in PagFor::Transacao.
        const ValoresPagFor v = Valores(item, aj);
        return AchadosValores({{u"do documento", v.documento, 10},
                               {u"do pagamento", item.valor(u"VALOR_BRUTO"_qs), 15},
                               {u"dos descontos", v.deducoes, 15},
                               {u"dos acréscimos", v.acrescimos, 15}});
    }
};

} // namespace

const LeiauteRemessa &LeiauteBradescoPagFor()
{
    // Built on the first call and shared from then on. The caller gets a reference and must not
    // delete it.
    static const GeraPagamentoEletronicoBradesco leiaute;
    return leiaute;
}
