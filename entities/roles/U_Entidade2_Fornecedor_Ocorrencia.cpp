/*
 * Lays out one occurrence of the supplier, with number, author and dates shown and the text as the
 * one field to type in, and closes that text on showing when the row already carries the user who
 * took it down.
 */
#include "entities/roles/U_Entidade2_Fornecedor_Ocorrencia.h"

#include "foundation/forms/Construtores.h"

TF_Entidade2_Fornecedor_Ocorrencia::TF_Entidade2_Fornecedor_Ocorrencia(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_Fornecedor_Ocorrencia"));
    SetCaption(QStringLiteral("Fornecedor Ocorrência"));
    Panel *p = Client();
    // Besides being read-only these fields refuse the focus, so Tab and mouse clicks pass them by
    // and the text is where typing starts.
    const auto somenteLeitura = [p](const char *nome, const char *coluna) {
        auto *e = new DBEdit(p, QLatin1String(nome), nullptr, QLatin1String(coluna));
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    dbdtNumero = somenteLeitura("dbdtNumero", "ID_OCORRENCIA_FORNECEDOR");
    dbdtUsuario = somenteLeitura("dbdtUsuario", "USUARIO");
    dbdtData = somenteLeitura("dbdtData", "DATA_CRIACAO");
    p->AddRow(QStringLiteral("Número"), Linha(p, {dbdtNumero, new Label(p, QStringLiteral("lbCriacao"), QStringLiteral("Criação")),
                                                  dbdtUsuario, new Label(p, QStringLiteral("lbData"), QStringLiteral("Data")), dbdtData}));
    dbmHistorico = Campo<DBMemo>(p, QStringLiteral("dbmHistorico"), QStringLiteral("Ocorrência"), QStringLiteral("HISTORICO"));
    dbdtUsuarioLeitura = somenteLeitura("dbdtUsuarioLeitura", "USUARIO_LEITURA");
    dbdtDataLeitura = somenteLeitura("dbdtDataLeitura", "DATA_LEITURA");
    p->AddRow(QStringLiteral("Baixado"), Linha(p, {dbdtUsuarioLeitura, new Label(p, QStringLiteral("lbDataLeitura"), QStringLiteral("Data")),
                                                   dbdtDataLeitura}));
    FirstTabField = dbmHistorico;
    resize(560, 360);
}

// A taken-down occurrence keeps its text.
void TF_Entidade2_Fornecedor_Ocorrencia::FormShow(QObject *Sender)
{
    // The box may still be disabled from the row shown before. A disabled widget cannot take the
    // focus, and FirstTabField points to this one, so it is enabled before the base class runs.
    dbmHistorico->setEnabled(true);
    TF_DetailGrid2::FormShow(Sender);
    // A window without a MainTable leaves the text open. A user name made of blanks counts as
    // empty, because it is trimmed first.
    dbmHistorico->setEnabled(!MainTable || MainTable->FieldByName(QStringLiteral("USUARIO_LEITURA")).AsString().trimmed().isEmpty());
}
