#pragma once

// The commitment and cost object a user may book in a company, as the
// windows that take a cost line check them (payable cost lines, the cost
// lines of a purchase invoice): without the unified chart a commitment is
// the user's when one of the user's cost objects is linked to it in the
// company; with it, the commitment is a visible last-level expense account
// of the company or of a branch of it. Also the description of an
// apportionment table, which both kinds of cost lines show.

#include "platform/db/Variant.h"
#include "platform/ui/Dialogs.h"

#include <QString>

#include <optional>

// A refused action: the message and its box.
struct Recusa {
    QString Mensagem;
    MsgDlgType Tipo = MsgDlgType::Information;
};

// One of the user's cost objects (Objeto, or any with Objeto null) is linked
// to the commitment in the company.
bool EmpenhoDoUsuario(const Variant &Empresa, const QString &Empenho, const Variant &Objeto);

// Unified chart: the commitment is active, financial, of an expense or
// non-operating group, and a last-level account of the company or of a
// branch of it.
bool ContaDeDespesaDaEmpresa(const QString &Empenho, const Variant &Empresa);

// The commitment typed in a cost line window is one the user may book in the
// company, and the cost object one of the user's active objects that the
// commitment (or the account, when it takes several) allows. The warning
// otherwise.
std::optional<Recusa> RecusaEmpenhoDigitado(const QString &Empenho, const Variant &Empresa, bool PlanoUnificado);
std::optional<Recusa> RecusaObjetoDigitado(const QString &Empenho, const Variant &Objeto, const Variant &Empresa,
                                           bool PlanoUnificado);

// The description of an apportionment table; empty when there is none.
QString DescricaoTabelaRateio(qint64 Tabela);
