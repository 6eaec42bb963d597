#pragma once

#include "platform/db/Query.h"
#include "platform/net/Json.h"

#include <QString>

// The product reclassification webhook: the material that moved from an
// origin product to a destination product, sent to the resource
// "Reclassificacao" of the API "QuorvaneWebhooks" as
//
//     {"documento":"Reclassificacao","operacao":"insert","id_integracao":4501,
//      "dados":{"codigo_empresa":1,"data":"2026-11-20 08:30:00","documento":"ROM4501",
//               "itens":[{"codigo_produto_origem":1003, ... ,"peso":238.75}]}}
//
// Both queries run on the library's session with the parameter
// id_reclassificacao, their statements chosen by the kind: "OP" a
// reclassification production table, "NF" an entry note and its product
// reception, "FAT" the orders of a shipment, "EP" a deboning production table.
class TReclassificacao
{
public:
    TReclassificacao();

    // The document: codigo_empresa, data, documento.
    Query QReclassificacao; // the document query (named as the module in the original)
    // The items whose origin and destination products differ:
    // codigo_produto_origem, codigo_almoxarifado_origem, id_endereco_origem,
    // codigo_produto_destino, codigo_almoxarifado_destino,
    // id_endereco_destino, quantidade, peso.
    Query TItemReclassificacao;

    // Sends the reclassification AId_Reclassificacao of the kind
    // ATipoReclassificacao with the operation letter AOperacao; returns "OK"
    // (also when the API or the resource is not configured, or the document
    // does not exist) or the failure's text. Never raises.
    static QString Post_Reclassificacao(const QString &AId_Reclassificacao, const QString &AOperacao,
                                        const QString &ATipoReclassificacao, const QString &AJsonRetorno);

    // The current record as an object; all records as an array.
    static Json ConverteRegistroJson(DataSet &ADataSet);
    static Json ConverteRegistrosJson(DataSet &ADataSet);

    // Opens both queries for one document (an unknown kind leaves them closed
    // and empty).
    void Abre(double AId, const QString &ATipo);
};
