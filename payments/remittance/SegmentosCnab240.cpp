/*
 * Fills the CNAB 240 records that several bank layouts have in common. A record starts in
 * Registro, the segment functions then add fields from the current item, its adjustment or the
 * running counters, and the result is either a record the caller can still change or its finished
 * line. Fields that only some tables have go through Poe, while direct sets name fields the given
 * table is expected to have. The two generator classes at the end supply the adjustment rule and
 * the amounts used for totals.
 */
#include "payments/remittance/SegmentosCnab240.h"

#include "foundation/Rotinas.h"
#include "payments/remittance/CodigoBarrasRemessa.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

#include <cmath>

namespace Cnab240 {

namespace {

// False also for a field the table fixes, so a bank's table can turn a field into blanks or zeros
// and the shared writers leave it alone.
bool Tem(const FixedRecord &r, std::string_view campo)
{
    const RecordField *f = r.layout().find(campo);
    return f && !f->isFixed();
}

// Sets the field when the table has it (and does not fix it).
void Poe(FixedRecord &r, std::string_view campo, const QString &valor)
{
    if (Tem(r, campo))
        r.set(campo, valor);
}

void Poe(FixedRecord &r, std::string_view campo, Currency valor)
{
    if (Tem(r, campo))
        r.set(campo, valor);
}

// Only unaccented letters and digits stay, in their original case: ABC-1234 gives ABC1234.
QString LetrasNumeros(const QString &texto)
{
    QString r;
    for (QChar ch : texto)
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9'))
            r += ch;
    return r;
}

} // namespace

FixedRecord Registro(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r(tabela);
    Abertura(r, c);
    return r;
}

// Needs both c.item and c.ajuste set. The discount comes from the adjustment, the other amounts
// straight from the item.
FixedRecord SegmentoBTitulo(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = Registro(tabela, c);
    EnderecoFavorecido(r, c);
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    r.set("VALOR_DOCUMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("VALOR_ABATIMENTO", c.item->valor(u"ABATIMENTO"_qs));
    r.set("VALOR_DESCONTO", c.ajuste->descontos);
    r.set("VALOR_MORA", c.item->valor(u"VALOR_MORA"_qs));
    return r;
}

FixedRecord SegmentoJTitulo(const RecordLayout &tabela, const ContextoRegistro &c, const QString &referencia)
{
    FixedRecord r = Registro(tabela, c);
    // The test spares the CodigoBarras call for tables without a writable field of that name; with
    // Poe the argument would be worked out regardless.
    if (Tem(r, "CODIGO_BARRAS"))
        r.set("CODIGO_BARRAS", CodigoBarras(*c.item, true));
    r.set("NOME_BENEFICIARIO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_ORIGINAL"_qs));
    r.set("VALOR_TITULO", c.ajuste->valorNominal);
    r.set("DESCONTO_ABATIMENTO", c.ajuste->descontos);
    r.set("MORA_MULTA", c.ajuste->encargos);
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("SEU_NUMERO", referencia);
    Poe(r, "CODIGO_MOEDA", c.item_(u"CODIGO_INDICE"_qs));
    return r;
}

FixedRecord SegmentoJ52Titulo(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = Registro(tabela, c);
    PagadorBeneficiario(r, c);
    Sacador(r, c);
    return r;
}

FixedRecord SegmentoNTributo(const RecordLayout &tabela, const ContextoRegistro &c, const QString &referencia)
{
    FixedRecord r = Registro(tabela, c);
    const RegistroDados &item = *c.item;
    const Currency valor = item.valor(u"VALOR_BRUTO"_qs);
    r.set("SEU_NUMERO", referencia);
    r.set("NOME_CONTRIBUINTE", c.item_(u"NOME_CONTRIBUINTE"_qs));
    r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    r.set("VALOR_TOTAL", valor);
    const Currency mora = item.valor(u"VALOR_MORA"_qs);
    const Currency outras = item.valor(u"VALOR_OUTRAS_ENTIDADES"_qs);
    const bool darj = c.modalidade() == u"21"_qs;
    // The values follow the order of ValoresTributo: principal, multa, juros, outras, base. With
    // VALOR_MORA 5.00 and VALOR_OUTRAS_ENTIDADES 3.00, juros is 5.00 for form 21 and 8.00 for the
    // others. VALOR_BRUTO serves as both principal and base.
    Tributo(r, c, {valor, item.valor(u"MULTA"_qs), darj ? mora : mora + outras, outras, valor});
    return r;
}

FixedRecord SegmentoOConta(const RecordLayout &tabela, const ContextoRegistro &c, const QString &referencia,
                           bool datasDoBoleto)
{
    FixedRecord r = Registro(tabela, c);
    r.set("CODIGO_BARRAS", c.item_(u"CODIGO_BARRA_BOLETO"_qs));
    r.set("NOME_CONCESSIONARIA", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
    if (datasDoBoleto) {
        r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_BOLETO"_qs));
        r.set("DATA_PAGAMENTO", c.item->data(u"DATA_PAGAMENTO_BOLETO"_qs));
    } else {
        r.set("DATA_VENCIMENTO", c.item->data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
        r.set("DATA_PAGAMENTO", DataPagamentoLote(c));
    }
    r.set("VALOR_PAGAMENTO", c.item->valor(u"VALOR_BRUTO"_qs));
    r.set("SEU_NUMERO", referencia);
    r.set("NOSSO_NUMERO", c.item_(u"NOSSO_NUMERO"_qs));
    return r;
}

bool NumeroTituloNumerico(const QString &numeroTitulo)
{
    double valor = 0;
    return TryStrToFloat(NumeroTituloLimpo(numeroTitulo), valor);
}

void AchadoNumeroTitulo(const RegistroDados &item, QStringList &achados)
{
    // All four conditions must hold, so a number such as 12A is accepted for any other form or
    // document kind. The finding is added to the list and does not interrupt the caller.
    if (item.texto(u"TIPO"_qs) == u"D"_qs && item.texto(u"MODALIDADE_PAGAMENTO"_qs) == u"01"_qs
        && FormaEm(item.texto(u"TIPO_DOCUMENTO"_qs), {u"01", u"03"}) && !NumeroTituloNumerico(item.texto(u"NUMERO_TITULO"_qs)))
        achados << u"Para a modalidade de pagamento 01 e tipo de documento 01 ou 03, este número de título não é válido!"_qs;
}

QString ReferenciaItem(const ContextoRegistro &c)
{
    return c.item_(u"SEQUENCIAL_ITEM_PAGAMENTO"_qs).trimmed();
}

// TIPO D with key 123 gives D123, so items of different kinds that share a key still get different
// references.
QString TipoReferenciaItem(const ContextoRegistro &c)
{
    return (c.item_(u"TIPO"_qs) + c.item_(u"SEQUENCIAL_ITEM_PAGAMENTO"_qs)).trimmed();
}

DateTime DataPagamentoLote(const ContextoRegistro &c)
{
    return c.pagamento->data(u"DATA_PAGAMENTO"_qs);
}

QString FinalidadeConta(const ContextoRegistro &c)
{
    const QString tipo = c.item_(u"TIPO_CONTA_TITULO_PAGAR"_qs);
    return tipo == u"02"_qs || tipo == u"12"_qs ? u"PP"_qs : u"CC"_qs;
}

void ContaFavorecido(FixedRecord &r, const ContextoRegistro &c)
{
    // The column may hold two characters: 12 puts 1 in DV_CONTA_FAVORECIDO and 2 in
    // DV_AGENCIA_CONTA_FAVORECIDO. With a single character the second field receives an empty
    // text.
    const QString digito = c.item_(u"DIGITO_CONTA_CORRENTE"_qs).trimmed();
    Poe(r, "BANCO_FAVORECIDO", c.item_(u"CODIGO_BANCO_FORNECEDOR"_qs));
    Poe(r, "AGENCIA_FAVORECIDO", c.item_(u"CODIGO_AGENCIA_FORNECEDOR"_qs));
    Poe(r, "DV_AGENCIA_FAVORECIDO", c.item_(u"DIGITO_AGENCIA_FORNECEDOR"_qs).left(1));
    Poe(r, "CONTA_FAVORECIDO", c.item_(u"CONTA_CORRENTE"_qs));
    Poe(r, "DV_CONTA_FAVORECIDO", digito.mid(0, 1));
    Poe(r, "DV_AGENCIA_CONTA_FAVORECIDO", digito.mid(1, 1));
}

void EnderecoFavorecido(FixedRecord &r, const ContextoRegistro &c)
{
    Favorecido(r, c);
    const QString cep = FormataNumero8Digitos(c.item_(u"CEP_FORNECEDOR"_qs));
    // A postcode 01310100 is written as 01310 and 100 where the table has COMPLEMENTO_CEP, and as
    // the whole eight digits otherwise.
    if (Tem(r, "COMPLEMENTO_CEP")) {
        r.set("CEP", cep.mid(0, 5));
        r.set("COMPLEMENTO_CEP", cep.mid(5, 3));
    } else {
        r.set("CEP", cep.left(8));
    }
}

// One writer serves all the tribute tables: it offers each value under its field name and the
// table decides which ones are taken. A field added to a table under a new name therefore stays
// unfilled until it is named here.
void Tributo(FixedRecord &r, const ContextoRegistro &c, const ValoresTributo &v)
{
    const RegistroDados &item = *c.item;
    const QString exercicio = c.item_(u"EXERCICIO"_qs);
    Poe(r, "CODIGO_RECEITA", c.item_(u"CODIGO_RECEITA_TRIBUTO"_qs).left(6));
    Poe(r, "TIPO_CONTRIBUINTE", c.item_(u"TIPO_CONTRIBUINTE"_qs).left(2));
    Poe(r, "INSCRICAO_CONTRIBUINTE", Digitos(c.item_(u"ID_CONTRIBUINTE"_qs), 14));
    Poe(r, "CODIGO_TRIBUTO", c.modalidade());
    // The period fields are cut from the left of the same EXERCICIO, so it must begin with the
    // year: 20240331 gives 20240331, 202403 and 2024.
    Poe(r, "PERIODO_APURACAO", exercicio.left(8));
    Poe(r, "COMPETENCIA", exercicio.left(6));
    Poe(r, "PERIODO_REFERENCIA", exercicio.left(6));
    Poe(r, "PERIODO_PARCELA", exercicio.left(6));
    Poe(r, "ANO_BASE", exercicio.left(4));
    Poe(r, "NUMERO_REFERENCIA", c.item_(u"NUMERO_REFERENCIA_TRIBUTO"_qs).left(17));
    // The width comes from the table because it differs between layouts: 12 in SegmentoN_GARE, 8
    // in SegmentoN_DARJ.
    if (const RecordField *ie = r.layout().find("INSCRICAO_ESTADUAL"))
        r.set("INSCRICAO_ESTADUAL", Digitos(c.item_(u"INSCRICAO_ESTADUAL_TRIBUTO"_qs), ie->length));
    Poe(r, "DIVIDA_ATIVA", Digitos(c.item_(u"CODIGO_DIVIDA_ATIVA"_qs), 13));
    Poe(r, "PARCELA_NOTIFICACAO", Digitos(c.item_(u"NUMERO_PARCELA_NOTIFICACAO"_qs), 13));
    Poe(r, "DOCUMENTO_ORIGEM", Digitos(c.item_(u"NUMERO_TITULO"_qs), 16));
    Poe(r, "RENAVAM", Digitos(c.item_(u"RENAVAM"_qs), 9));
    Poe(r, "NOVO_RENAVAM", Digitos(c.item_(u"NOVO_RENAVAM"_qs), 12));
    Poe(r, "UF", c.item_(u"UNIDADE_FEDERATIVA"_qs).left(2));
    Poe(r, "MUNICIPIO", Digitos(c.item_(u"CODIGO_MUNICIPIO"_qs), 5));
    // The plate whole, letters and digits (ABC1234): a cut plate names
    // another vehicle.
    Poe(r, "PLACA", LetrasNumeros(c.item_(u"PLACA"_qs)).rightJustified(7, u'0'));
    Poe(r, "OPCAO_PAGAMENTO", c.item_(u"NUMERO_PARCELA_NOTIFICACAO"_qs).left(1));
    // Only form 26 gets the mark; forms 25 and 27 share the table and leave the field unset.
    if (Tem(r, "LICENCIAMENTO") && c.modalidade() == u"26"_qs)
        r.set("LICENCIAMENTO", u"1"_qs);
    // Poe takes text or Currency, so a date needs its own test.
    if (Tem(r, "DATA_VENCIMENTO"))
        r.set("DATA_VENCIMENTO", item.data(u"DATA_VENCIMENTO_SEM_FORMATO"_qs));
    // The same amount is offered under three names, since the tables call their main value
    // differently.
    Poe(r, "VALOR_PRINCIPAL", v.principal);
    Poe(r, "VALOR_PREVISTO_INSS", v.principal);
    Poe(r, "VALOR_RECEITA", v.principal);
    Poe(r, "VALOR_MULTA", v.multa);
    Poe(r, "JUROS_ENCARGOS", v.juros);
    Poe(r, "VALOR_OUTRAS_ENTIDADES", v.outras);
    // The revenue is checked before the division, and zero or a negative value stops the record. A
    // base of 150.00 on a revenue of 12000.00 gives 0.0125, written as 125, that is 1.25%.
    if (Tem(r, "PERCENTUAL_RECEITA")) {
        const Currency receita = item.valor(u"VALOR_RECEITA_BRUTA_ACUMULADA"_qs);
        if (receita <= Currency())
            throw Exception(u"DARF Simples sem a receita bruta acumulada: o percentual não pode ser calculado!"_qs);
        r.set("RECEITA_BRUTA", receita);
        // Hundredths of a percent, halves to even.
        r.set("PERCENTUAL_RECEITA", QString::number(std::nearbyint(v.base / receita * 10000), 'f', 0));
    }
}

void DigitosContaEmpresa(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("DV_AGENCIA", c.parametro_(u"DIGITO_AGENCIA"_qs).left(1));
    r.set("DV_CONTA", c.parametro_(u"DIGITO_CONTA"_qs).mid(0, 1));
    r.set("DV_AGENCIA_CONTA", c.parametro_(u"DIGITO_CONTA"_qs).mid(1, 1));
}

void ComplementoFgts(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("CODIGO_RECEITA", c.item_(u"CODIGO_RECEITA_TRIBUTO"_qs).left(6));
    r.set("TIPO_CONTRIBUINTE", c.item_(u"TIPO_CONTRIBUINTE"_qs).left(2));
    // Punctuation is removed before the cut to 14, so it takes up no positions: 12.345.678/0001-95
    // keeps all its digits.
    r.set("INSCRICAO_CONTRIBUINTE", LetrasNumeros(c.item_(u"ID_CONTRIBUINTE"_qs)).left(14));
    r.set("IDENTIFICADOR_FGTS", c.item_(u"ID_FGTS"_qs).left(16));
    r.set("LACRE", c.item_(u"NUMERO_LACRE_CONECT_SOCIAL"_qs).left(9));
    r.set("DV_LACRE", c.item_(u"DIGITO_LACRE_CONECT_SOCIAL"_qs).left(2));
}

QString SegmentoWFgts(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = Registro(tabela, c);
    ComplementoFgts(r, c);
    return r.toLine();
}

// The counters are written as they stand in the context, so the lote's records must be counted and
// its amounts added before this call.
FixedRecord TrailerLoteRegistro(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = Registro(tabela, c);
    r.set("QUANTIDADE_REGISTROS", c.registrosLote);
    r.set("SOMA_VALORES", c.somaLote);
    return r;
}

QString TrailerLoteDe(const RecordLayout &tabela, const ContextoRegistro &c)
{
    return TrailerLoteRegistro(tabela, c).toLine();
}

QString TrailerArquivoDe(const RecordLayout &tabela, const ContextoRegistro &c)
{
    FixedRecord r = Registro(tabela, c);
    // The number of lotes is read from a lote, so c.lote must still be set when the file is
    // closed. Any lote formed by FonteItensMemoria will do, as each carries the total.
    r.set("QUANTIDADE_LOTES", c.lote->qtdeLotes);
    r.set("QUANTIDADE_REGISTROS", c.registrosArquivo);
    return r.toLine();
}

} // namespace Cnab240

AjusteTitulo GeradorCnab240RegraB::ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const
{
    return AjusteRegraB(item, dataPagamento, hoje);
}

// The adjustment is ignored: the amount is the VALOR_BRUTO that SegmentoJTitulo also writes as
// VALOR_PAGAMENTO.
Currency GeradorCnab240RegraB::valorEscrito(const QString &, const RegistroDados &item, const AjusteTitulo &) const
{
    return item.valor(u"VALOR_BRUTO"_qs);
}

// VALOR_TOTAL is taken from the first item and not summed, because it stands for the whole batch.
// Without items the total is zero.
Currency GeradorCnab240RegraA::valorTotalPagamento(const std::vector<RegistroDados> &itens) const
{
    return itens.empty() ? Currency() : itens.front().valor(u"VALOR_TOTAL"_qs);
}

// The flag given to the constructor is passed on here, which lets layouts share this class and
// still differ in the daily discount.
AjusteTitulo GeradorCnab240RegraA::ajuste(const RegistroDados &item, DateTime dataPagamento, DateTime hoje) const
{
    return AjusteRegraA(item, dataPagamento, hoje, diarioSoAntesDoVencimento_);
}
