#pragma once

#include "fiscaldocs/nfe/ExpedicaoNFe.h"

#include <QList>
#include <QString>

#include <functional>

class DataSet;

// The two follow-ups of a shipping list's send and e-mail re-send, on the
// database: the carrier e-mail of the notes' shipping lists and the
// expedition file of each note's customer. Both queue notification rows
// (ExpedicaoNFe.h builds them) and report to `log` (the manager's progress
// log: text and a TColor); neither raises for one note's trouble.

namespace expedicao {

using LogExpedicao = std::function<void(const QString &texto, int cor)>;

// The carrier messages of the shipping lists that hold an authorised note of
// `notas` (situacao, id_nota_fiscal, codigo_empresa): every message of the
// run queued in one go; a carrier without template or address is reported
// and left out.
void EnviarEmailTransportadora(DataSet &notas, const LogExpedicao &log);

// The expedition file of each note of `notas` (id_entidade_dest,
// id_nota_fiscal, nome_dest, codigo_empresa, numero_documento, and
// numero_pedido when present) whose customer wants it, in the customer's
// layout, attached to a message to each of the customer's invoicing
// addresses.
void processarArquivosExpedicao(DataSet &notas, const LogExpedicao &log);

// The distinct invoicing ("FA") e-mail addresses of an entity, in order.
QStringList EmailsFaturamento(double idEntidade);

// A layout field as stored: the data column it names, the catalogue's
// description (empty when the catalogue does not know the field) and its
// mask.
struct CampoLayout
{
    QString campo;
    QString descricao;
    QString formato;
};

// The data query of a layout: one column per field in layout order, each a
// column of the expedition data view (checked against the database
// catalogue and quoted as an identifier), with the note's id bound as
// :ID_NOTA_FISCAL. Stored text never becomes SQL: a field that names
// anything else is refused with ErroFormatoExpedicao naming it.
QString consultaDadosExpedicao(const QList<CampoLayout> &campos);

} // namespace expedicao
