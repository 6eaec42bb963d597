/*
 * Translates a PamCard operation and its list of field values into the key and value pairs of the
 * web service, sends them, and turns the reply into a TReturnPamCard. getPamCard drives it:
 * contextTitle names the operation, fieldsTitle turns each field identifier into its textual key,
 * and GetWSTransacional supplies the object that executes the request. Both translations are plain
 * array look-ups, so the order of Chaves and Contextos must follow the identifiers declared
 * elsewhere. The reply's rows are kept as they came, and the first one supplies the result code.
 */
#include "integrations/U_ComunicacaoPamCard.h"

#include "integrations/WS_PamCard.h"

#include "platform/types/Exception.h"

namespace {

// The position of a key is its field identifier, so an entry may be added, moved or removed only
// together with the matching identifier; a shift by one would send every later value under its
// neighbour's key. "viagem.cartao.numero" stands here twice, at positions 3 and 20, because two
// identifiers share that text: dropping the repetition would shift everything behind it. Numbers
// inside keys, as in "viagem.documento1.tipo", are fixed text. Only the last two keys hold a %s,
// which getPamCard replaces with the number of the freight item.
const char *const Chaves[] = {
    "viagem.contratante.documento.numero",
    "viagem.unidade.documento.tipo",
    "viagem.unidade.documento.numero",
    "viagem.cartao.numero",
    "viagem.favorecido.documento.numero",
    "viagem.favorecido.documento.tipo",
    "viagem.favorecido2.documento.numero",
    "viagem.favorecido2.documento.tipo",
    "viagem.obter.cartao",
    "viagem.obter.conta",
    "viagem.favorecido.documento.qtde",
    "viagem.favorecido.documento1.tipo",
    "viagem.favorecido.documento1.numero",
    "viagem.favorecido.documento2.tipo",
    "viagem.favorecido.documento2.numero",
    "viagem.veiculo.qtde",
    "viagem.veiculo1.placa",
    "viagem.veiculo2.placa",
    "viagem.veiculo3.placa",
    "viagem.veiculo4.placa",
    "viagem.cartao.numero",
    "viagem.cartao.numero.controle",
    "viagem.cartao.portador.documento.tipo",
    "viagem.cartao.portador.documento.numero",
    "viagem.cartao.portador.rg",
    "viagem.cartao.portador.uf.rg",
    "viagem.cartao.portador.rg.emissor.id",
    "viagem.cartao.portador.rg.emissao.data",
    "viagem.cartao.portador.rntrc",
    "viagem.cartao.portador.nome",
    "viagem.cartao.portador.data.nascimento",
    "viagem.cartao.portador.nacionalidade.id",
    "viagem.cartao.portador.naturalidade.ibge",
    "viagem.cartao.portador.sexo",
    "viagem.cartao.portador.endereco.logradouro",
    "viagem.cartao.portador.endereco.numero",
    "viagem.cartao.portador.endereco.complemento",
    "viagem.cartao.portador.endereco.bairro",
    "viagem.cartao.portador.endereco.cidade",
    "viagem.cartao.portador.endereco.uf",
    "viagem.cartao.portador.endereco.pais",
    "viagem.cartao.portador.endereco.cep",
    "viagem.cartao.portador.endereco.propriedade.tipo.id",
    "viagem.cartao.portador.endereco.reside.desde",
    "viagem.cartao.portador.telefone.ddd",
    "viagem.cartao.portador.telefone.numero",
    "viagem.cartao.portador.celular.operadora.id",
    "viagem.cartao.portador.celular.ddd",
    "viagem.cartao.portador.celular.numero",
    "viagem.cartao.portador.email",
    "viagem.cartao.empresa.nome",
    "viagem.cartao.empresa.cnpj",
    "viagem.cartao.empresa.rntrc",
    "viagem.favorecido.qtde",
    "viagem.favorecido1.tipo",
    "viagem.favorecido1.nome",
    "viagem.favorecido1.data.nascimento",
    "viagem.favorecido1.endereco.logradouro",
    "viagem.favorecido1.endereco.numero",
    "viagem.favorecido1.endereco.bairro",
    "viagem.favorecido1.endereco.complemento",
    "viagem.favorecido1.endereco.cep",
    "viagem.favorecido1.telefone.ddd",
    "viagem.favorecido1.telefone.numero",
    "viagem.favorecido1.meio.pagamento",
    "viagem.favorecido1.cartao.numero",
    "viagem.favorecido1.empresa.nome",
    "viagem.favorecido1.empresa.cnpj",
    "viagem.favorecido1.empresa.rntrc",
    "viagem.favorecido1.documento1.tipo",
    "viagem.favorecido1.documento.qtde",
    "viagem.favorecido1.documento1.numero",
    "viagem.contrato.numero",
    "viagem.id.cliente",
    "viagem.data.partida",
    "viagem.data.termino",
    "viagem.veiculo1.rntrc",
    "viagem.veiculo2.rntrc",
    "viagem.veiculo3.rntrc",
    "viagem.veiculo4.rntrc",
    "viagem.distancia.km",
    "viagem.carga.tipo",
    "viagem.carga.natureza",
    "viagem.carga.peso",
    "viagem.carga.perfil.id",
    "viagem.documento.qtde",
    "viagem.documento1.tipo",
    "viagem.documento1.numero",
    "viagem.documento1.serie",
    "viagem.documento1.quantidade",
    "viagem.documento1.especie",
    "viagem.documento1.cubagem",
    "viagem.documento1.natureza",
    "viagem.documento1.peso",
    "viagem.documento1.mercadoria.valor",
    "viagem.documento1.pessoafiscal.qtde",
    "viagem.documento1.pessoafiscal1.tipo",
    "viagem.documento1.pessoafiscal1.documento.tipo",
    "viagem.documento1.pessoafiscal1.documento.numero",
    "viagem.documento1.pessoafiscal1.nome",
    "viagem.documento1.pessoafiscal1.endereco.logradouro",
    "viagem.documento1.pessoafiscal1.endereco.numero",
    "viagem.documento1.pessoafiscal1.endereco.complemento",
    "viagem.documento1.pessoafiscal1.endereco.bairro",
    "viagem.documento1.pessoafiscal1.endereco.cidade.ibge",
    "viagem.documento1.pessoafiscal1.endereco.cep",
    "viagem.documento2.tipo",
    "viagem.documento2.numero",
    "viagem.documento2.serie",
    "viagem.documento2.quantidade",
    "viagem.documento2.especie",
    "viagem.documento2.cubagem",
    "viagem.documento2.natureza",
    "viagem.documento2.peso",
    "viagem.documento2.mercadoria.valor",
    "viagem.documento2.pessoafiscal.qtde",
    "viagem.documento2.pessoafiscal1.tipo",
    "viagem.documento2.pessoafiscal1.documento.tipo",
    "viagem.documento2.pessoafiscal1.documento.numero",
    "viagem.documento2.pessoafiscal1.nome",
    "viagem.documento2.pessoafiscal1.endereco.logradouro",
    "viagem.documento2.pessoafiscal1.endereco.numero",
    "viagem.documento2.pessoafiscal1.endereco.complemento",
    "viagem.documento2.pessoafiscal1.endereco.bairro",
    "viagem.documento2.pessoafiscal1.endereco.cidade.ibge",
    "viagem.documento2.pessoafiscal1.endereco.cep",
    "viagem.documento2.pessoafiscal2.tipo",
    "viagem.documento2.pessoafiscal2.documento.tipo",
    "viagem.documento2.pessoafiscal2.documento.numero",
    "viagem.documento2.pessoafiscal2.nome",
    "viagem.documento2.pessoafiscal2.endereco.logradouro",
    "viagem.documento2.pessoafiscal2.endereco.numero",
    "viagem.documento2.pessoafiscal2.endereco.complemento",
    "viagem.documento2.pessoafiscal2.endereco.bairro",
    "viagem.documento2.pessoafiscal2.endereco.cidade.ibge",
    "viagem.documento2.pessoafiscal2.endereco.cep",
    "viagem.documento3.tipo",
    "viagem.documento3.numero",
    "viagem.documento3.serie",
    "viagem.documento3.quantidade",
    "viagem.documento3.especie",
    "viagem.documento3.cubagem",
    "viagem.documento3.natureza",
    "viagem.documento3.peso",
    "viagem.documento3.mercadoria.valor",
    "viagem.documento3.pessoafiscal.qtde",
    "viagem.documento3.pessoafiscal1.tipo",
    "viagem.documento3.pessoafiscal1.documento.tipo",
    "viagem.documento3.pessoafiscal1.documento.numero",
    "viagem.documento3.pessoafiscal1.nome",
    "viagem.documento3.pessoafiscal1.endereco.logradouro",
    "viagem.documento3.pessoafiscal1.endereco.numero",
    "viagem.documento3.pessoafiscal1.endereco.complemento",
    "viagem.documento3.pessoafiscal1.endereco.bairro",
    "viagem.documento3.pessoafiscal1.endereco.cidade.ibge",
    "viagem.documento3.pessoafiscal1.endereco.cep",
    "viagem.documento3.pessoafiscal2.tipo",
    "viagem.documento3.pessoafiscal2.documento.tipo",
    "viagem.documento3.pessoafiscal2.documento.numero",
    "viagem.documento3.pessoafiscal2.nome",
    "viagem.documento3.pessoafiscal2.endereco.logradouro",
    "viagem.documento3.pessoafiscal2.endereco.numero",
    "viagem.documento3.pessoafiscal2.endereco.complemento",
    "viagem.documento3.pessoafiscal2.endereco.bairro",
    "viagem.documento3.pessoafiscal2.endereco.cidade.ibge",
    "viagem.documento3.pessoafiscal2.endereco.cep",
    "viagem.documento4.tipo",
    "viagem.documento4.numero",
    "viagem.documento4.serie",
    "viagem.documento4.quantidade",
    "viagem.documento4.especie",
    "viagem.documento4.cubagem",
    "viagem.documento4.natureza",
    "viagem.documento4.peso",
    "viagem.documento4.mercadoria.valor",
    "viagem.documento4.pessoafiscal.qtde",
    "viagem.documento4.pessoafiscal1.tipo",
    "viagem.documento4.pessoafiscal1.documento.tipo",
    "viagem.documento4.pessoafiscal1.documento.numero",
    "viagem.documento4.pessoafiscal1.nome",
    "viagem.documento4.pessoafiscal1.endereco.logradouro",
    "viagem.documento4.pessoafiscal1.endereco.numero",
    "viagem.documento4.pessoafiscal1.endereco.complemento",
    "viagem.documento4.pessoafiscal1.endereco.bairro",
    "viagem.documento4.pessoafiscal1.endereco.cidade.ibge",
    "viagem.documento4.pessoafiscal1.endereco.cep",
    "viagem.documento4.pessoafiscal2.tipo",
    "viagem.documento4.pessoafiscal2.documento.tipo",
    "viagem.documento4.pessoafiscal2.documento.numero",
    "viagem.documento4.pessoafiscal2.nome",
    "viagem.documento4.pessoafiscal2.endereco.logradouro",
    "viagem.documento4.pessoafiscal2.endereco.numero",
    "viagem.documento4.pessoafiscal2.endereco.complemento",
    "viagem.documento4.pessoafiscal2.endereco.bairro",
    "viagem.documento4.pessoafiscal2.endereco.cidade.ibge",
    "viagem.documento4.pessoafiscal2.endereco.cep",
    "viagem.rota.id",
    "viagem.rota.nome",
    "viagem.origem.cidade.ibge",
    "viagem.origem.cidade.latitude",
    "viagem.origem.cidade.longitude",
    "viagem.origem.cidade.cep",
    "viagem.destino.cidade.ibge",
    "viagem.destino.cidade.latitude",
    "viagem.destino.cidade.longitude",
    "viagem.destino.cidade.cep",
    "viagem.ponto.qtde",
    "viagem.ponto1.pais.nome",
    "viagem.obter.uf",
    "viagem.veiculo.categoria",
    "viagem.pedagio.cartao.numero",
    "viagem.pedagio.idavolta",
    "viagem.pedagio.obter.praca",
    "viagem.pedagio.roteirizar",
    "viagem.pedagio.solucao.id",
    "viagem.posto.qtde",
    "viagem.posto1.documento.numero",
    "viagem.frete.valor.bruto",
    "viagem.frete.item.qtde",
    "viagem.frete.item1.tipo",
    "viagem.frete.item1.tarifa.quantidade",
    "viagem.frete.item1.valor",
    "viagem.parcela.qtde",
    "viagem.parcela1.data",
    "viagem.parcela1.efetivacao.tipo",
    "viagem.parcela1.favorecido.id",
    "viagem.parcela1.numero.cliente",
    "viagem.parcela1.status.id",
    "viagem.parcela1.tipo",
    "viagem.parcela1.valor",
    "viagem.carga.valorunitario",
    "viagem.diferencafrete.credito",
    "viagem.diferencafrete.debito",
    "viagem.diferencafrete.tarifamotorista",
    "viagem.comprovacao.observacao",
    "viagem.frete.item2.tipo",
    "viagem.frete.item2.tarifa.quantidade",
    "viagem.frete.item2.valor",
    "viagem.documento1.pessoafiscal2.tipo",
    "viagem.documento1.pessoafiscal2.documento.tipo",
    "viagem.documento1.pessoafiscal2.documento.numero",
    "viagem.documento1.pessoafiscal2.nome",
    "viagem.documento1.pessoafiscal2.endereco.logradouro",
    "viagem.documento1.pessoafiscal2.endereco.numero",
    "viagem.documento1.pessoafiscal2.endereco.complemento",
    "viagem.documento1.pessoafiscal2.endereco.bairro",
    "viagem.documento1.pessoafiscal2.endereco.cidade.ibge",
    "viagem.documento1.pessoafiscal2.endereco.cep",
    "viagem.parcela1.subtipo",
    "viagem.parcela2.data",
    "viagem.parcela2.efetivacao.tipo",
    "viagem.parcela2.favorecido.id",
    "viagem.parcela2.numero.cliente",
    "viagem.parcela2.status.id",
    "viagem.parcela2.tipo",
    "viagem.parcela2.valor",
    "viagem.parcela2.subtipo",
    "viagem.pedagio.tag.emissor.id",
    "viagem.veiculo.altodesempenho.indicador",
    "viagem.carga.destinacaocomercial.indicador",
    "viagem.retorno.frete.indicador",
    "viagem.retorno.cep",
    "viagem.retorno.distancia.km",
    "viagem.ciot.emissor.cliente.documento.tipo",
    "viagem.ciot.emissor.cliente.documento.numero",
    "viagem.ciot.emissor.cliente.nome",
    "viagem.ciot.emissor.cliente.rntrc",
    "viagem.contratacao.tipo",
    "viagem.pedagio.roteirizar.tipo",
    "viagem.id",
    "viagem.antt.ciot.numero",
    "viagem.antt.cancelamento.motivo",
    "viagem.frete.item%s.tipo",
    "viagem.frete.item%s.valor",
};
// The size of the array divided by that of one pointer gives the number of keys, so it follows the
// table without being maintained by hand. fieldsTitle uses it as its upper bound.
constexpr int QuantidadeChaves = int(sizeof(Chaves) / sizeof(Chaves[0]));
// Ties the table's length to fFreteItemValor, the identifier of the last key, and stops the build
// when a key or an identifier is added on one side only. It compares the count alone: two keys
// swapped with each other would still compile, so the order has to be checked by eye.
static_assert(QuantidadeChaves == fFreteItemValor + 1, "one key per field identifier");

// Indexed directly by the TContext value, so the names must stay in the order of that enumeration.
// The strings are the operation names sent to the service as the request's context and must keep
// their exact spelling.
const char *const Contextos[] = {"FindCard",          "FindFavored",           "FindRNTRC",  "FindFleet",
                                 "InsertCardFreight", "InsertFreightContract", "CancelTrip", "CloseFreightContract"};

} // namespace

// Each row is preceded by a carriage return, the first one included: rows ("a", "1") and ("b",
// "2") give "\ra - 1\rb - 2". A reply without rows gives an empty text.
QString TReturnPamCard::toString() const
{
    QString texto;
    for (const TRecResposta &r : retorno)
        texto += QLatin1Char('\r') + r.codigo + QStringLiteral(" - ") + r.valor;
    return texto;
}

// Gives the reply key under which the card's status description is found. Only cFinCard has one;
// every other context gets an empty text, which a caller has to treat as no status key.
QString TReturnPamCard::status(TContext context)
{
    return context == cFinCard ? QStringLiteral("viagem.cartao.status.descricao") : QString();
}

// Exchanges the two separators, so "1.234,56" becomes "1,234.56", and applying it twice restores
// the text. Nothing is parsed or checked; other characters stay as they are.
QString TReturnPamCard::TrocaVirgPPto(const QString &Valor)
{
    QString r = Valor;
    // One pass with an either-or choice is essential. Replacing all commas first and all dots
    // afterwards would also turn the newly written dots into commas and lose the difference
    // between the two.
    for (QChar &c : r) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return r;
}

QString TTComunicacaoPamCard::contextTitle(TContext context)
{
    // There is no range check here, unlike in fieldsTitle: context has to be one of the values
    // that Contextos covers.
    return QString::fromLatin1(Contextos[context]);
}

QString TTComunicacaoPamCard::fieldsTitle(int field)
{
    // An identifier outside the table gives an empty text instead of reading past the array. For
    // the two freight item fields the result still contains the %s; filling it in is left to
    // getPamCard.
    return field >= 0 && field < QuantidadeChaves ? QString::fromLatin1(Chaves[field]) : QString();
}

// Lists the field identifiers that belong to a context, for a caller preparing the keys of
// getPamCard. getPamCard itself does not consult this list and sends whatever keys it is given.
AFields TTComunicacaoPamCard::getFields(TContext context)
{
    // Only the card query has a list: the contracting party's document number, the unit's document
    // type and number, and the card number. Any other context returns an empty list, which does
    // not mean that the operation takes no fields.
    if (context == cFinCard)
        return {fContratanteDocNum, fUnidadeDocTipo, fUnidadeDocNum, fCartaoNum};
    return {};
}

// Builds the request in the order of keys, executes it and copies the reply into a new object that
// the caller owns. The order matters for freight items, since their numbers are counted along the
// way. Nothing is caught here, so an exception from the service call reaches the caller, as does
// the one raised below for a result code that is not a number.
std::unique_ptr<TReturnPamCard> TTComunicacaoPamCard::getPamCard(TContext context, const ARFields &keys, const QString &Endereco,
                                                                 const HttpClient *Transporte) const
{
    requestTO pedido;
    pedido.context = contextTitle(context);
    int item = 0; // the freight item the numbered keys belong to
    for (const RFields &k : keys) {
        // Empty values are left out of the request altogether. The test comes before the counting,
        // so a freight item type with an empty value does not open a new item.
        if (k.value.isEmpty())
            continue;
        // A type opens the next item and the value after it belongs to the same one, so each
        // item's type must come before its value. The keys type, value, type, value become
        // item1.tipo, item1.valor, item2.tipo and item2.valor.
        if (k.field == fFreteItemTipo)
            ++item;
        QString chave = fieldsTitle(k.field);
        // Limited to the two keys that contain the placeholder. The replacement changes the local
        // copy, so the table keeps its %s for the next item and the next call.
        if (k.field == fFreteItemTipo || k.field == fFreteItemValor)
            chave.replace(QStringLiteral("%s"), QString::number(item));
        pedido.fields.append({chave, k.value});
    }
    // Endereco and Transporte are passed straight on to choose where and through what the request
    // goes; this method does not otherwise use or free them.
    const responseTO resposta = GetWSTransacional(Endereco, Transporte)->execute(pedido);

    auto retorno = std::make_unique<TReturnPamCard>();
    // A key or value missing from the reply becomes an empty text, so toString and the code below
    // need not deal with absent ones. Order and repeated keys are preserved.
    for (const fieldTO &par : resposta)
        retorno->retorno.append({par.key.value_or(QString()), par.value.value_or(QString())});
    // The result code is taken from the first row by position, without looking at its key. A reply
    // with no rows skips this and leaves codigoResultado as the new object initialised it, so a
    // caller should look at retorno as well to recognise an empty reply.
    if (!retorno->retorno.isEmpty()) {
        bool numero = false;
        // Surrounding blanks are tolerated: " 12 " gives 12. On text that is not a number toInt
        // returns 0, which could not be told from a real code 0; the flag numero makes the
        // difference and leads to the exception.
        retorno->codigoResultado = retorno->retorno.first().valor.trimmed().toInt(&numero);
        if (!numero)
            throw Exception(QStringLiteral("O código de resultado da PamCard não é um número: \"%1\".").arg(retorno->retorno.first().valor));
    }
    return retorno;
}
