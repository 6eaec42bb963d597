#pragma once

// The replies of the postal-code service as its RPC encoding writes them, for
// the tests that run the real client against a stand-in of the service.

#include <QByteArray>

#include <initializer_list>
#include <utility>

namespace {

// One address as the service writes it.
struct Item {
    const char *cod_munic, *cep, *endereco, *uf, *nome_munic, *bairro;
};
QByteArray campos(const Item &i)
{
    QByteArray x;
    const std::pair<const char *, const char *> cs[] = {{"cod_munic", i.cod_munic}, {"cep", i.cep},
                                                         {"endereco", i.endereco},   {"uf", i.uf},
                                                         {"nome_munic", i.nome_munic}, {"bairro", i.bairro}};
    for (const auto &[nome, valor] : cs)
        x += QByteArray("<") + nome + " xsi:type=\"xsd:string\">" + valor + "</" + nome + ">";
    return x;
}

// The reply of an operation as the service's RPC encoding writes it: the
// array inline, or (multiRef) each address apart, referred to by href.
QByteArray resposta(const char *operacao, std::initializer_list<Item> itens, bool multiRef = false)
{
    QByteArray array, apartes;
    int id = 1;
    for (const Item &i : itens) {
        if (multiRef) {
            array += "<item href=\"#" + QByteArray::number(id) + "\"/>";
            apartes += "<NS2:CepStruct id=\"" + QByteArray::number(id) + "\" xsi:type=\"NS2:CepStruct\">" + campos(i) +
                       "</NS2:CepStruct>";
            ++id;
        } else {
            array += "<item xsi:type=\"NS2:CepStruct\">" + campos(i) + "</item>";
        }
    }
    return QByteArray("<?xml version=\"1.0\"?>"
                      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<NS1:") + operacao + "Response xmlns:NS1=\"urn:U_SDM-ISDMCep\" xmlns:NS2=\"urn:ActionWebService\">"
           "<return xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType=\"NS2:CepStruct[" + QByteArray::number(int(itens.size())) +
           "]\">" + array + "</return></NS1:" + operacao + "Response>" + apartes + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}


} // namespace
