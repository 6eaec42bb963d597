// The approval hand-off of a manual receivable in the detail window: the
// strip with the title's approval state and the tool-bar button that sends a
// pending title for approval (storing its one-page report as the approval
// attachment), returns a decided one to editing or removes an approval.
// The decision itself is recorded by the financial approval windows.

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"
#include "foundation/forms/U_Erro.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "platform/types/Exception.h"
#include "receivables/TituloReceberAbasRegras.h"
#include "receivables/U_Titulo_Receber_Novo.h"

namespace Abas = TituloReceberAbas;
using Abas::AcaoAprovacao;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Starts from the widget's present palette, so roles other than background and text keep their
// colours.
void Pinta(QWidget *w, const QColor &Fundo, const QColor &Texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Fundo);
    p.setColor(QPalette::WindowText, Texto);
    w->setPalette(p);
}

} // namespace

// Only the click is wired here. Caption, hint and visibility depend on the title and are set by
// ConfiguraBotaoAprovacao.
void TF_Titulo_Receber_Novo_Detalhe::montaAprovacao()
{
    B_EnviarAprovacao->OnClick = [this](QObject *s) { B_EnviarAprovacaoClick(s); };
}

void TF_Titulo_Receber_Novo_Detalhe::ConfiguraBotaoAprovacao()
{
    if (!MainTable)
        return;
    // A parameter query that is closed or empty counts as 0, the same as approval not being
    // required.
    const int obrigatoria = Q_Parametro->Active() && !Q_Parametro->IsEmpty()
                                ? Q_Parametro->FieldByName(S("OBRIG_APROV_RECEBER_MANUAIS")).AsInteger()
                                : 0;
    // Button and strip appear or disappear together, decided from the parameter, the title's
    // MANUAL mark and the chosen radio item.
    const bool mostra =
        Abas::MostraAprovacao(obrigatoria, campo("MANUAL").AsInteger(), AdrockDBRadioGroup1->ItemIndex());
    B_EnviarAprovacao->setVisible(mostra);
    pnlSituacaoAprovacao->setVisible(mostra);
    if (!mostra)
        return;
    AtualizaCorSituacao();
    const AcaoAprovacao acao = Abas::AcaoDoEstado(campo("SITUACAO_APROVACAO").AsString());
    // The caption is more than a label: B_EnviarAprovacaoClick compares it to learn which action
    // to carry out, so it must come from LegendaBotaoAprovacao.
    B_EnviarAprovacao->SetCaption(Abas::LegendaBotaoAprovacao(acao));
    B_EnviarAprovacao->setToolTip(Abas::DicaBotaoAprovacao(acao));
}

// Panel and label get the same pair of colours, so the label does not stand out as a patch on the
// strip.
void TF_Titulo_Receber_Novo_Detalhe::AtualizaCorSituacao()
{
    const Abas::CoresSituacao c = Abas::CoresDaSituacao(campo("SITUACAO_APROVACAO").AsString());
    Label36->SetCaption(c.Rotulo);
    Pinta(pnlSituacaoAprovacao, c.Fundo, c.Texto);
    Pinta(Label36, c.Fundo, c.Texto);
}

// True opens the fields as they would be for a title being inserted, whatever the real state of
// this one; false goes back to the locks that its actual state calls for.
void TF_Titulo_Receber_Novo_Detalhe::HabilitaCamposTitulo(bool Habilita)
{
    if (!Habilita) {
        aplicaBloqueios();
        return;
    }
    TituloReceberDetalhe::SituacaoTitulo novo;
    novo.Inserindo = true;
    for (const auto &[g, liga] : TituloReceberDetalhe::BloqueiosDoTitulo(novo))
        LigaGrupo(g, liga);
}

// Reads just the approval columns in a query of its own instead of reopening the title, which
// would discard edits in progress. The button is configured last because it looks at the refreshed
// row.
void TF_Titulo_Receber_Novo_Detalhe::releSituacaoAprovacao()
{
    Query q(*MainTable->GetDatabase());
    q.SQL.SetText(S(R"(SELECT SITUACAO_APROVACAO, DATA_APROVACAO, USUARIO_APROVACAO
  FROM KAVRO_FIN.TITULO_RECEBER
 WHERE SEQUENCIAL_TITULO_RECEBER = :chave)"));
    q.ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
    q.Open();
    const QString situacao = q.FieldByName(S("SITUACAO_APROVACAO")).AsString();
    mostraSituacaoAprovacao(situacao, q.FieldByName(S("USUARIO_APROVACAO")).Value(),
                            q.FieldByName(S("DATA_APROVACAO")).Value());
    ConfiguraBotaoAprovacao();
}

void TF_Titulo_Receber_Novo_Detalhe::mostraSituacaoAprovacao(const QString &Situacao, const Variant &Usuario,
                                                             const Variant &Data)
{
    // Copies the approval state into the row on screen without writing it to the database. The
    // same value goes under several column names, and names the current query lacks are skipped,
    // so one list serves differing queries.
    DataSet &t = titulo();
    QList<QPair<QString, Variant>> espelho;
    for (const auto &[coluna, valor] : {std::pair{"SITUACAO_APROVACAO", Variant(Situacao)},
                                        {"DESCRICAO_SITUACAO_APROVACAO", Variant(Abas::DescricaoSituacao(Situacao))},
                                        {"USUARIO_APROVA", Usuario},
                                        {"DATA_APROVA", Data},
                                        {"SITUACAO_APROVA", Variant(Situacao)},
                                        {"DATA_APROVACAO", Data},
                                        {"USUARIO_APROVACAO", Usuario}})
        if (t.FindField(S(coluna)))
            espelho.append({S(coluna), valor});
    // Remembers whether the row was being edited, because the refresh may leave it in Browse; the
    // edit is then resumed.
    const bool editando = t.State() != DataSetState::Browse;
    t.RefreshRecord(espelho);
    if (editando && t.State() == DataSetState::Browse)
        t.Edit();
    AtualizaCorSituacao();
}

void TF_Titulo_Receber_Novo_Detalhe::B_EnviarAprovacaoClick(QObject *)
{
    salvaAntesDeUmaLinha(false);
    // Read after the save above, so it is the state the row holds once that is done. The same
    // value is later the condition of the UPDATE.
    const QString situacao = campo("SITUACAO_APROVACAO").AsString();
    if (const auto r = Abas::ChecaEnvioAprovacao(!campo("DATA_BAIXA").IsNull(), situacao))
        recusa(*r, nullptr);
    // The action follows what the button promised the clerk. A caption other than the sending one
    // means Retornar.
    const AcaoAprovacao acao = B_EnviarAprovacao->Caption() == Abas::LegendaBotaoAprovacao(AcaoAprovacao::Enviar)
                                   ? AcaoAprovacao::Enviar
                                   : AcaoAprovacao::Retornar;
    // An answer other than Yes, closing the dialog included, ends here before anything is written.
    if (Dialogs::MessageDlg(Abas::PerguntaAprovacao(acao, situacao), MsgDlgType::Confirmation, mbYesNo) !=
        ModalResult::Yes)
        return;
    const QString nova = Abas::SituacaoDepois(acao);
    try {
        // Written and committed at once, apart from the window's own save.
        Database &db = *MainTable->GetDatabase();
        // A transaction is started only if none is open; otherwise the update joins the current
        // one, and the Commit below ends that one.
        const bool aberta = db.InTransaction();
        if (!aberta)
            db.StartTransaction();
        try {
            Query q(db);
            // Only from the state this window read: a decision another
            // clerk stored meanwhile is never overwritten.
            q.SQL.SetText(S(R"(UPDATE KAVRO_FIN.TITULO_RECEBER
   SET SITUACAO_APROVACAO = :situacao,
       DATA_APROVACAO = NULL,
       USUARIO_APROVACAO = NULL
 WHERE SEQUENCIAL_TITULO_RECEBER = :chave
   AND COALESCE(SITUACAO_APROVACAO, '') = :lida)"));
            q.ParamByName(S("situacao")).SetAsString(nova);
            q.ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
            q.ParamByName(S("lida")).SetAsString(situacao);
            q.ExecSQL();
            // No row matched, so the stored state is no longer the one in situacao. The rollback
            // comes before the re-read, which then shows the other user's decision, and Abort
            // leaves without reaching the report or the relabelling.
            if (q.RowsAffected() == 0) {
                db.Rollback();
                releSituacaoAprovacao();
                Dialogs::MessageDlg(S("A situação de aprovação deste título foi alterada por outro usuário enquanto "
                                      "estava aberto; nada foi gravado."),
                                    MsgDlgType::Warning, mbOK);
                throw Abort();
            }
            db.Commit();
        } catch (...) {
            // After the conflict branch the transaction is already closed, hence the test before
            // rolling back.
            if (db.InTransaction())
                db.Rollback();
            throw;
        }
        // Done only when sending, and after the commit, so an error in the report is shown but
        // does not undo the stored state.
        if (acao == AcaoAprovacao::Enviar && F_Titulo_Receber_Novo)
            F_Titulo_Receber_Novo->GeraRelatorio(campo("CHAVE").AsFloat(), RetornaDataHoraServidor().date(), 1);
        // The button now offers the opposite step: after sending, the next click returns the
        // title, and the other way round.
        const AcaoAprovacao proxima = acao == AcaoAprovacao::Enviar ? AcaoAprovacao::Retornar : AcaoAprovacao::Enviar;
        B_EnviarAprovacao->SetCaption(Abas::LegendaBotaoAprovacao(proxima));
        B_EnviarAprovacao->setToolTip(Abas::DicaBotaoAprovacao(proxima));
        // The row shows the stored state, with nothing pending.
        mostraSituacaoAprovacao(nova, Variant(), Variant());
        // The clerk is left in an editing row even if it was in Browse before the click.
        if (titulo().State() == DataSetState::Browse)
            titulo().Edit();
        // A returned title has its fields opened; a sent one falls back to the normal locks, which
        // read the state just mirrored into the row.
        HabilitaCamposTitulo(acao == AcaoAprovacao::Retornar);
    } catch (const Abort &) {
        // Kept ahead of the general handler so that a refusal already explained to the clerk does
        // not bring up a second message.
        throw;
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(S("Falha ao enviar o Título à Receber para Aprovação. Erro: ") + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
    }
}
