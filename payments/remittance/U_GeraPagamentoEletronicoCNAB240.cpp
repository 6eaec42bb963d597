#include "payments/remittance/U_GeraPagamentoEletronicoCNAB240.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/SegmentosCnab240.h"
#include "platform/types/Format.h"

#include <cmath>

using namespace Cnab240;

namespace {

// The bar code goes in as built: a free field that came short leaves its blank
// at the end, where a numeric field would drop it and shift the whole code
// behind a leading zero (another bank).
inline constexpr auto TabelaSegmentoJ = SegmentoJ.with("CODIGO_BARRAS", RecordField::text("CODIGO_BARRAS", 18, 44).mustFit());

QString SeuNumero(const ContextoRegistro &c)
{
    return (c.item_(u"TIPO"_qs) + c.item_(u"SEQUENCIAL_ITEM_PAGAMENTO"_qs)).trimmed();
}

DateTime DataPagamento(const ContextoRegistro &c)
{
    return c.pagamento->data(u"DATA_PAGAMENTO"_qs);
}

// The company's account digits: the agency's, then the account's two.
void DigitosConta(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("DV_AGENCIA", c.parametro_(u"DIGITO_AGENCIA"_qs).left(1));
    r.set("DV_CONTA", c.parametro_(u"DIGITO_CONTA"_qs).mid(0, 1));
    r.set("DV_AGENCIA_CONTA", c.parametro_(u"DIGITO_CONTA"_qs).mid(1, 1));
}

QString HeaderArquivoFebraban(const ContextoRegistro &c)
{
    FixedRecord r(HeaderArquivo);
    Abertura(r, c);
    Empresa(r, c);
    DigitosConta(r, c);
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs));
    r.set("NOME_BANCO", c.parametro_(u"BANCO"_qs));
    r.set("DATA_GERACAO", c.agora);
    r.set("HORA_GERACAO", c.agora);
    r.set("NSA", c.pagamento->texto(u"NUMERO_PAGAMENTO"_qs));
    r.set("VERSAO_LAYOUT", c.parametro_(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_qs));
    r.set("DENSIDADE", c.parametro_(u"DENSIDADE_GRAVACAO_PAGFOR"_qs));
    if (c.pagamento->inteiro(u"REMESSA_PIX"_qs) == 1)
        r.set("RESERVADO_BANCO", u"PIX"_qs);
    return r.toLine();
}

bool FormaCredito(const QString &m)
{
    return FormaEm(m, {u"01", u"02", u"03", u"05", u"41", u"43", u"44", u"45", u"47"});
}

QString HeaderLoteFebraban(const ContextoRegistro &c)
{
    FixedRecord r(HeaderLote);
    Abertura(r, c);
    Empresa(r, c);
    DigitosConta(r, c);
    EnderecoEmpresa(r, c);
    const QString m = c.modalidade();
    r.set("TIPO_SERVICO", c.lote->finalidadeDoc);
    r.set("FORMA_LANCAMENTO", m);
    QString versao = u"045"_qs;
    if (FormaEm(m, {u"30", u"31"}))
        versao = u"040"_qs;
    else if (FormaEm(m, {u"11", u"16", u"17", u"18", u"21", u"22", u"23", u"24"}))
        versao = u"012"_qs;
    else if (c.parametro->inteiro(u"CODIGO_BANCO"_qs) == 41)
        versao = c.parametro_(u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_qs);
    r.set("VERSAO_LAYOUT", versao);
    r.set("CONVENIO", c.parametro_(u"CODIGO_CONVENIO_PAGAMENTO"_qs).left(9));
    if (FormaCredito(m))
        r.set("INDICATIVO_FORMA_PAGAMENTO", u"01"_qs);
    return r.toLine();
}

QString SegmentoAFebraban(const ContextoRegistro &c)
{
    FixedRecord r(SegmentoA);
    Abertura(r, c);
    const QString digitoConta = c.item_(u"DIGITO_CONTA_CORRENTE"_qs).trimmed();
    r.set("CAMARA", c.item_(u"CODIGO_COMPENSACAO"_qs));
    r.set("BANCO_FAVORECIDO", c.item_(u"CODIGO_BANCO_FORNECEDOR"_qs));
    r.set("AGENCIA_FAVORECIDO", c.item_(u"CODIGO_AGENCIA_FORNECEDOR"_qs));
    r.set("DV_AGENCIA_FAVORECIDO", c.item_(u"DIGITO_AGENCIA_FORNECEDOR"_qs).left(1));
    r.set("CONTA_FAVORECIDO", c.item_(u"CONTA_CORRENTE"_qs));
    r.set("DV_CONTA_FAVORECIDO", digitoConta.mid(0, 1));
    r.set("DV_AGENCIA_CONTA_FAVORECIDO", digitoConta.mid(1, 1));
    r.set("NOME_FAVORECIDO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("SEU_NUMERO", SeuNumero(c));
    r.set("DATA_PAGAMENTO", DataPagamento(c));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("COMPLEMENTO_TIPO_SERVICO", c.item_(u"COMP_TIPO_SERVICO"_qs));
    r.set("FINALIDADE_TED", c.item_(u"FINALIDADE_DOC"_qs));
    if (FormaEm(c.modalidade(), {u"41", u"43"})) {
        const QString tipo = c.item_(u"TIPO_CONTA_TITULO_PAGAR"_qs);
        r.set("FINALIDADE_COMPLEMENTAR", tipo == u"02"_qs || tipo == u"12"_qs ? u"PP"_qs : u"CC"_qs);
    }
    return r.toLine();
}

QString SegmentoBFebraban(const ContextoRegistro &c)
{
    FixedRecord r(SegmentoB);
    Abertura(r, c);
    Favorecido(r, c);
    const QString cep = FormataNumero8Digitos(c.item_(u"CEP_FORNECEDOR"_qs));
    r.set("CEP", cep.mid(0, 5));
    r.set("COMPLEMENTO_CEP", cep.mid(5, 3));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("VALOR_DOCUMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_ABATIMENTO", c.item->valor(u"ABATIMENTO"_qs));
    r.set("VALOR_DESCONTO", c.ajuste->descontos);
    r.set("VALOR_MORA", c.item->valor(u"VALOR_MORA"_qs));
    return r.toLine();
}

QString SegmentoJFebraban(const ContextoRegistro &c)
{
    FixedRecord r(TabelaSegmentoJ);
    Abertura(r, c);
    r.set("CODIGO_BARRAS", CodigoBarras(*c.item, true));
    r.set("NOME_BENEFICIARIO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_ORIGINAL"_qs));
    r.set("VALOR_TITULO", c.ajuste->valorNominal);
    r.set("DESCONTO_ABATIMENTO", c.ajuste->descontos);
    r.set("MORA_MULTA", c.ajuste->encargos);
    r.set("DATA_PAGAMENTO", DataPagamento(c));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("SEU_NUMERO", SeuNumero(c));
    r.set("CODIGO_MOEDA", c.item_(u"CODIGO_INDICE"_qs));
    return r.toLine();
}

QString SegmentoJ52Febraban(const ContextoRegistro &c)
{
    FixedRecord r(SegmentoJ52);
    Abertura(r, c);
    PagadorBeneficiario(r, c);
    Sacador(r, c);
    return r.toLine();
}

QString SegmentoOFebraban(const ContextoRegistro &c)
{
    FixedRecord r(SegmentoO);
    Abertura(r, c);
    r.set("CODIGO_BARRAS", c.item_(u"CODIGO_BARRA_BOLETO"_qs));
    r.set("NOME_CONCESSIONARIA", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_BOLETO"_qs));
    r.set("DATA_PAGAMENTO", c.item->data(u"DATA_PAGAMENTO_BOLETO"_qs));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("SEU_NUMERO", SeuNumero(c));
    r.set("NOSSO_NUMERO", c.item_(u"NOSSO_NUMERO"_qs));
    return r.toLine();
}

QString SegmentoWFebraban(const ContextoRegistro &c)
{
    FixedRecord r(SegmentoW);
    Abertura(r, c);
    r.set("LACRE", c.item_(u"NUMERO_LACRE_CONECT_SOCIAL"_qs).left(9));
    r.set("DV_LACRE", c.item_(u"DIGITO_LACRE_CONECT_SOCIAL"_qs).left(2));
    return r.toLine();
}

// The fields every tribute of segment N shares.
template <class Tabela>
FixedRecord SegmentoNFebraban(const Tabela &tabela, const ContextoRegistro &c)
{
    FixedRecord r(tabela);
    Abertura(r, c);
    r.set("SEU_NUMERO", SeuNumero(c));
    r.set("NOME_CONTRIBUINTE", c.item_(u"NOME_CONTRIBUINTE"_qs));
    r.set("DATA_PAGAMENTO", DataPagamento(c));
    r.set("VALOR_TOTAL", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("CODIGO_RECEITA", c.item_(u"CODIGO_RECEITA_TRIBUTO"_qs));
    r.set("TIPO_CONTRIBUINTE", c.item_(u"TIPO_CONTRIBUINTE"_qs).left(2));
    r.set("INSCRICAO_CONTRIBUINTE", Digitos(c.item_(u"ID_CONTRIBUINTE"_qs), 14));
    r.set("CODIGO_TRIBUTO", c.modalidade());
    return r;
}

Currency JurosEncargos(const ContextoRegistro &c)
{
    return c.item->valor(u"VALOR_MORA"_qs) + c.item->valor(u"VALOR_OUTRAS_ENTIDADES"_qs);
}

QString SegmentoNDarf(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNFebraban(SegmentoN_DARF, c);
    r.set("PERIODO_APURACAO", c.item_(u"EXERCICIO"_qs).left(8));
    r.set("NUMERO_REFERENCIA", c.item_(u"NUMERO_REFERENCIA_TRIBUTO"_qs));
    r.set("VALOR_PRINCIPAL", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_MULTA", c.item->valor(u"MULTA"_qs));
    r.set("JUROS_ENCARGOS", JurosEncargos(c));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    return r.toLine();
}

QString SegmentoNGps(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNFebraban(SegmentoN_GPS, c);
    r.set("COMPETENCIA", c.item_(u"EXERCICIO"_qs).left(6));
    r.set("VALOR_PREVISTO_INSS", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_OUTRAS_ENTIDADES", c.item->valor(u"VALOR_OUTRAS_ENTIDADES"_qs));
    return r.toLine();
}

QString SegmentoNDarfSimples(const ContextoRegistro &c)
{
    FixedRecord r = SegmentoNFebraban(SegmentoN_DARFSimples, c);
    const Currency receita = c.item->valor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_qs);
    if (receita <= Currency())
        throw Exception(u"DARF Simples sem a receita bruta acumulada: o percentual não pode ser calculado!"_qs);
    r.set("PERIODO_APURACAO", c.item_(u"EXERCICIO"_qs).left(8));
    r.set("RECEITA_BRUTA", receita);
    // The percentage with two decimals, halves to even as the bank's samples do.
    r.set("PERCENTUAL_RECEITA", QString::number(std::nearbyint(c.item->valor(u"VALOR_BRUTO"_qs) / receita * 10000), 'f', 0));
    r.set("VALOR_PRINCIPAL", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_MULTA", c.item->valor(u"MULTA"_qs));
    r.set("JUROS_ENCARGOS", JurosEncargos(c));
    return r.toLine();
}

QString TrailerLoteFebraban(const ContextoRegistro &c)
{
    FixedRecord r(TrailerLote);
    Abertura(r, c);
    r.set("QUANTIDADE_REGISTROS", c.registrosLote);
    r.set("SOMA_VALORES", c.somaLote);
    return r.toLine();
}

QString TrailerArquivoFebraban(const ContextoRegistro &c)
{
    FixedRecord r(TrailerArquivo);
    Abertura(r, c);
    r.set("QUANTIDADE_LOTES", c.lote->qtdeLotes);
    r.set("QUANTIDADE_REGISTROS", c.registrosArquivo);
    return r.toLine();
}

bool Vazio(const RegistroDados &item, const QString &coluna)
{
    return item.texto(coluna).trimmed().isEmpty();
}

class GeraPagamentoEletronicoCNAB240 final : public GeradorCnab240
{
public:
    QString nome() const override { return u"FEBRABAN CNAB 240"_qs; }
    bool validaDocumentos() const override { return false; }
    Currency valorTotalPagamento(const std::vector<RegistroDados> &) const override { return {}; }

protected:
    QStringList validaItemLeiaute(const RegistroDados &item, const RegistroDados &parametro) const override
    {
        QStringList achados;
        const QString m = item.texto(u"MODALIDADE_PAGAMENTO"_qs);
        const QString bancoFornecedor = item.texto(u"CODIGO_BANCO_FORNECEDOR"_qs);
        if (FormaEm(m, {u"01", u"03", u"05", u"41", u"43", u"30", u"31"}) && bancoFornecedor.trimmed().isEmpty())
            achados << u"Código banco fornecedor incorreto!"_qs;
        if (m == u"02"_qs
            && (Vazio(item, u"CODIGO_AGENCIA_FORNECEDOR"_qs) || Vazio(item, u"DIGITO_AGENCIA_FORNECEDOR"_qs)))
            achados << u"Verifique a Agencia e dígito da Agência!"_qs;
        if (FormaEm(m, {u"01", u"03", u"05", u"41", u"43"})
            && (Vazio(item, u"CODIGO_AGENCIA_FORNECEDOR"_qs) || Vazio(item, u"DIGITO_AGENCIA_FORNECEDOR"_qs)
                || Vazio(item, u"CONTA_CORRENTE"_qs) || Vazio(item, u"DIGITO_CONTA_CORRENTE"_qs)))
            achados << u"Verifique a Agencia, dígito da Agência, Conta corrente e dígito da Conta_Corrente!"_qs;
        if (m == u"31"_qs) {
            if (StrToIntDef(bancoFornecedor.trimmed(), -1) == 237 && Vazio(item, u"CARTEIRA"_qs))
                achados << u"O campo \"carteira\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
            if (!CodigoBarrasCompleto(item))
                achados << u"A leitura do código de barras ou o preenchimento da linha digitável não ficou correto!"_qs;
            if (Vazio(item, u"FATOR_VENCIMENTO"_qs))
                achados << u"O campo \"Fator Vencimento\" não pode ser zero, para títulos com modalidade pagamento 31!"_qs;
        }
        if (item.texto(u"TIPO"_qs) == u"D"_qs && m == u"01"_qs
            && FormaEm(item.texto(u"TIPO_DOCUMENTO"_qs), {u"01", u"03"}) && !NumeroTituloNumerico(item.texto(u"NUMERO_TITULO"_qs)))
            achados << u"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"_qs;
        if (Vazio(parametro, u"VERSAO_LEIAUTE_ARQUIVO_PAGFOR"_qs) || Vazio(parametro, u"DENSIDADE_GRAVACAO_PAGFOR"_qs))
            achados << u"Os campos \"Versão Layout Arquivo\" e \"Densidade Gravação Remessa\" não estão preenchidos "
                       u"corretamente no Cadastro do Banco "_qs
                           + parametro.texto(u"CODIGO_BANCO"_qs);
        return achados;
    }

    QString headerArquivo(const ContextoRegistro &c) const override { return HeaderArquivoFebraban(c); }
    QString headerLote(const ContextoRegistro &c) const override { return HeaderLoteFebraban(c); }
    QString trailerLote(const ContextoRegistro &c) const override { return TrailerLoteFebraban(c); }
    QString trailerArquivo(const ContextoRegistro &c) const override { return TrailerArquivoFebraban(c); }

    std::vector<Segmento> segmentos(const QString &m, const RegistroDados &item) const override
    {
        if (FormaEm(m, {u"01", u"03", u"05", u"41", u"43"}))
            return {SegmentoAFebraban, SegmentoBFebraban};
        if (FormaEm(m, {u"30", u"31"}))
            return {SegmentoJFebraban, SegmentoJ52Febraban};
        if (m == u"11"_qs) {
            if (item.inteiro(u"PAGAMENTO_FGTS"_qs) == 1)
                return {SegmentoOFebraban, SegmentoWFebraban};
            return {SegmentoOFebraban};
        }
        if (m == u"16"_qs)
            return {SegmentoNDarf};
        if (m == u"17"_qs)
            return {SegmentoNGps};
        if (m == u"18"_qs)
            return {SegmentoNDarfSimples};
        return {};
    }

    AjusteTitulo ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const override
    {
        return AjusteRegraB(item, dataPagamento, hoje);
    }

    Currency valorEscrito(const QString &, const RegistroDados &item, const AjusteTitulo &) const override
    {
        return item.valor(u"VALOR_BRUTO"_qs);
    }

    bool somaValores() const override { return false; }
};

} // namespace

const LeiauteRemessa &LeiauteCNAB240()
{
    static const GeraPagamentoEletronicoCNAB240 leiaute;
    return leiaute;
}
