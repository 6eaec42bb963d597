/*
 * Writes one edited observation text to each selected document of a kind. On saving, `tipo` in the
 * manager's Q_Observacoes picks both the statement and the dataset of selected documents, and each
 * branch ends in grava(), which asks, loops and commits. The memo and the selections belong to the
 * manager's queries, so Q_Observacoes has to be open before saving, where its `tipo` is read
 * without a check.
 */
#include "fiscaldocs/manager/U_eDocObservacao.h"
#include "foundation/forms/U_Erro.h"

#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocAcoesSQL.h"
#include "fiscaldocs/manager/U_eDocMDFeSQL.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"

#include <QTextCursor>

U_eDoc::TF_eDocObservacao *F_eDocObservacao = nullptr;

namespace U_eDoc {

// The manager is bound as a reference in the initialiser list, since the body already needs its
// Q_Observacoes for the memo.
TF_eDocObservacao::TF_eDocObservacao(QWidget *Owner) : TF_DetailGrid5(Owner), gerenciador_(GerenciadorDono(Owner))
{
    setObjectName(QStringLiteral("F_eDocObservacao"));
    SetCaption(QStringLiteral("Observações"));
    resize(560, 320);
    B_Novo->SetVisible(false);
    B_Grava->OnClick = [this](QObject *s) { B_GravaClick(s); };
    Panel *p = Client();
    DBMemo1 = new DBMemo(p, QStringLiteral("DBMemo1"), gerenciador_.Q_Observacoes, QStringLiteral("observacoes"));
    p->AddRow(QStringLiteral("Observações"), DBMemo1);
}

// The selected documents the memo is written to: the CT-e selection for a
// CT-e's observations, else the notes'.
Query &TF_eDocObservacao::selecao() const
{
    const Query &obs = *gerenciador_.Q_Observacoes;
    // The tests run left to right, so `tipo` is read only from an open query with a row; otherwise
    // the notes' selection is returned.
    const bool cte = obs.Active() && !obs.IsEmpty() && obs.FieldByName(QStringLiteral("tipo")).AsString() == QStringLiteral("ct");
    return cte ? *gerenciador_.Q_CTeSelecionado : *gerenciador_.Q_NFeSelecionada;
}

void TF_eDocObservacao::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    const Query &selecao = this->selecao();
    const bool cancelada = selecao.Active() && !selecao.IsEmpty()
                           && selecao.FieldByName(QStringLiteral("situacao")).AsString() == QStringLiteral("C");
    DBMemo1->SetReadOnly(cancelada);
    // Typing then continues after the existing text instead of in front of it.
    DBMemo1->moveCursor(QTextCursor::End);
}

void TF_eDocObservacao::B_GravaClick(QObject *)
{
    gravaObservacoes();
    Close();
}

void TF_eDocObservacao::gravaObservacoes()
{
    const QString tipo = gerenciador_.Q_Observacoes->FieldByName(QStringLiteral("tipo")).AsString();
    // For "ne" and the final branch selecao() yields Q_NFeSelecionada, for "ct" Q_CTeSelecionado;
    // "mdf" names its dataset directly because selecao() does not know it.
    if (tipo == QStringLiteral("ne"))
        gravarObservacaoEntrada(selecao());
    else if (tipo == QStringLiteral("ct"))
        gravarObservacaoCTe(selecao());
    else if (tipo == QStringLiteral("mdf"))
        grava(*gerenciador_.Q_MDFeSelecionado, U_eDocMDFeSQL::ObservacaoMDFe, QStringLiteral("id_mdfe"), QStringLiteral("MDFe"));
    else
        gravarObservacaoSaida(selecao());
}

void TF_eDocObservacao::gravarObservacaoSaida(DataSet &Q_Notas)
{
    grava(Q_Notas, U_eDocAcoesSQL::ObservacaoSaida, QStringLiteral("id_nota_fiscal"), QStringLiteral("NFe"));
}

void TF_eDocObservacao::gravarObservacaoEntrada(DataSet &Q_Notas)
{
    grava(Q_Notas, U_eDocAcoesSQL::ObservacaoEntrada, QStringLiteral("id_nota_fiscal"), QStringLiteral("NFe"));
}

void TF_eDocObservacao::gravarObservacaoCTe(DataSet &Q_Notas)
{
    grava(Q_Notas, U_eDocAcoesSQL::ObservacaoCTe, QStringLiteral("id_cte"), QStringLiteral("CTe"));
}

void TF_eDocObservacao::grava(DataSet &notas, const char *sql, const QString &chave, const QString &especie)
{
    // The memo's text as shown, its lines joined by CR LF.
    const QString texto = DBMemo1->Lines().join(QStringLiteral("\r\n"));
    // Going to the last row makes a dataset that fetches on demand load fully, so that RecordCount
    // covers the whole selection.
    notas.Last();
    notas.First();
    // One document is written without a question; with three, any answer but Yes leaves before a
    // transaction starts.
    if (notas.RecordCount() > 1
        && Dialogs::MessageBox(QStringLiteral("Atenção! Existe mais de uma %1 selecionada. Esta observação será aplicada em todas %1´s "
                                              "selecionadas.\rCofirma a operação?")
                                   .arg(especie),
                               QStringLiteral("Atenção"), MsgDlgType::Warning, mbYes | mbNo)
               != ModalResult::Yes)
        return;
    Database &base = *Database::FindDatabase(QStringLiteral("Data_Base"));
    // A transaction that is already open is joined: it is neither started nor committed here, so
    // its owner's commit decides.
    const bool propria = !base.InTransaction();
    try {
        if (propria)
            base.StartTransaction();
        Query q(base);
        q.SQL->SetText(QString::fromUtf8(sql));
        // The same text goes to each row within one transaction, so a failure on the third of five
        // rows also undoes the first two.
        for (notas.First(); !notas.Eof(); notas.Next()) {
            q.ParamByName(QStringLiteral("observacoes")).SetAsString(texto);
            // `chave` names the key column of this kind, such as id_cte; a double holds whole ids
            // exactly up to 2^53.
            q.ParamByName(QStringLiteral("id")).SetAsFloat(notas.FieldByName(chave).AsFloat());
            q.ExecSQL();
        }
        if (propria)
            base.Commit();
    } catch (const std::exception &e) {
        // If StartTransaction itself failed, there may be nothing to roll back.
        if (base.InTransaction())
            base.Rollback();
        Dialogs::MessageDlg(QStringLiteral("Problemas ao gravar Observações!\r") + TraduzErro(e, this).Texto, MsgDlgType::Error, mbOK);
    }
}

} // namespace U_eDoc
