#pragma once

#include "fiscaldocs/gateway/TiposEdoc.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class DataSet;

// The gateway's TX2 text: lines "name=value" between keyword lines that open
// and close a document ("INCLUIR" ... "SALVAR"), an item or a part. A kind's
// text is written from its tag queries, whose column aliases are the TX2
// names; the last column of every tag query is the row's id and is never
// written.

// Appends "name=value" for every column of the dataset's current row but the
// last, the name as the server spelled it (a quoted alias keeps its case): a
// null column writes nothing, a value's lines are trimmed and joined by one
// blank (JuntaLinhas), and an empty value writes "name=". A dataset of fewer
// than two columns appends nothing.
void adicionarCamposTX2(QStringList &linhas, const DataSet &dados);

// A group's opening and closing keywords ("incluirseg" / "salvarseg",
// "INCLUIRNAVER" / "SALVARNAVER"), written as given.
struct GrupoTX2 {
    QString abre;
    QString fecha;
};
// "incluir" + name and "salvar" + name.
GrupoTX2 GrupoIncluirSalvar(const QString &nome);

// One group per row of `dados`, from the first: the opening keyword, the
// row's fields (adicionarCamposTX2), what `dentro` appends for that row (its
// inner groups), the closing keyword. No row writes nothing. `grupo` may
// choose the keywords by the row.
void adicionarGruposTX2(QStringList &linhas, DataSet &dados, const std::function<GrupoTX2(DataSet &)> &grupo,
                        const std::function<void(DataSet &)> &dentro = {});
void adicionarGruposTX2(QStringList &linhas, DataSet &dados, const GrupoTX2 &grupo,
                        const std::function<void(DataSet &)> &dentro = {});

// The e-mail lines of an NF-e or of an NFS-e.
enum class EmailTX2 { NFe, NFSe };

// The lines for the recipient's and the carrier's "FA" addresses (each list
// joined with ","; ";" for an NFS-e): both lists give "EmailDestinatario=" and
// "EmailCCo=", one list gives "EmailDestinatario=" alone, no list gives no
// line at all; then the subject and text (and for an NF-e "AnexaPDF=1").
QStringList LinhasEmailTX2(EmailTX2 tipo, const QString &emailsDestinatario, const QString &emailsTransportadora,
                           const QString &numero);

// The same from the database, for the note of `nota.id_nota`, appended to
// `nota.NFe` (the statement runs on Data_Base).
void adicionarEmailTX2NFe(TNFe &nota);
void adicionarEmailTX2NFSe(TNFe &nota);

// The text as sent: its lines joined by CR LF.
QString TextoTX2(const QStringList &linhas);
