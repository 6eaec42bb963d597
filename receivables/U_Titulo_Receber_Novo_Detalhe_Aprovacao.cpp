// The approval hand-off of a manual receivable in the detail window: the
// strip with the title's approval state and the tool-bar button that sends a
// pending title for approval (storing its one-page report as the approval
// attachment), returns a decided one to editing or removes an approval.
// The decision itself is recorded by the financial approval windows.

#include "receivables/U_Titulo_Receber_Novo_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"
#include "platform/types/Exception.h"
#include "receivables/TituloReceberAbasRegras.h"
#include "receivables/U_Titulo_Receber_Novo.h"

namespace Abas = TituloReceberAbas;
using Abas::AcaoAprovacao;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

void Pinta(QWidget *w, const QColor &Fundo, const QColor &Texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Fundo);
    p.setColor(QPalette::WindowText, Texto);
    w->setPalette(p);
}

} // namespace

void TF_Titulo_Receber_Novo_Detalhe::montaAprovacao()
{
    B_EnviarAprovacao->OnClick = [this](QObject *s) { B_EnviarAprovacaoClick(s); };
}

void TF_Titulo_Receber_Novo_Detalhe::ConfiguraBotaoAprovacao()
{
    if (!MainTable)
        return;
    const int obrigatoria = Q_Parametro->Active() && !Q_Parametro->IsEmpty()
                                ? Q_Parametro->FieldByName(S("OBRIG_APROV_RECEBER_MANUAIS")).AsInteger()
                                : 0;
    const bool mostra =
        Abas::MostraAprovacao(obrigatoria, campo("MANUAL").AsInteger(), AdrockDBRadioGroup1->ItemIndex());
    B_EnviarAprovacao->setVisible(mostra);
    pnlSituacaoAprovacao->setVisible(mostra);
    if (!mostra)
        return;
    AtualizaCorSituacao();
    const AcaoAprovacao acao = Abas::AcaoDoEstado(campo("SITUACAO_APROVACAO").AsString());
    B_EnviarAprovacao->SetCaption(Abas::LegendaBotaoAprovacao(acao));
    B_EnviarAprovacao->setToolTip(Abas::DicaBotaoAprovacao(acao));
}

void TF_Titulo_Receber_Novo_Detalhe::AtualizaCorSituacao()
{
    const Abas::CoresSituacao c = Abas::CoresDaSituacao(campo("SITUACAO_APROVACAO").AsString());
    Label36->SetCaption(c.Rotulo);
    Pinta(pnlSituacaoAprovacao, c.Fundo, c.Texto);
    Pinta(Label36, c.Fundo, c.Texto);
}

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

void TF_Titulo_Receber_Novo_Detalhe::B_EnviarAprovacaoClick(QObject *)
{
    salvaAntesDeUmaLinha(false);
    const QString situacao = campo("SITUACAO_APROVACAO").AsString();
    if (const auto r = Abas::ChecaEnvioAprovacao(!campo("DATA_BAIXA").IsNull(), situacao))
        recusa(*r, nullptr);
    const AcaoAprovacao acao = B_EnviarAprovacao->Caption() == Abas::LegendaBotaoAprovacao(AcaoAprovacao::Enviar)
                                   ? AcaoAprovacao::Enviar
                                   : AcaoAprovacao::Retornar;
    if (Dialogs::MessageDlg(Abas::PerguntaAprovacao(acao, situacao), MsgDlgType::Confirmation, mbYesNo) !=
        ModalResult::Yes)
        return;
    const QString nova = Abas::SituacaoDepois(acao);
    try {
        // Written and committed at once, apart from the window's own save.
        Database &db = *MainTable->GetDatabase();
        const bool aberta = db.InTransaction();
        if (!aberta)
            db.StartTransaction();
        try {
            Query q(db);
            q.SQL.SetText(S(R"(UPDATE KAVRO_FIN.TITULO_RECEBER
   SET SITUACAO_APROVACAO = :situacao,
       DATA_APROVACAO = NULL,
       USUARIO_APROVACAO = NULL
 WHERE SEQUENCIAL_TITULO_RECEBER = :chave)"));
            q.ParamByName(S("situacao")).SetAsString(nova);
            q.ParamByName(S("chave")).SetValue(campo("CHAVE").Value());
            q.ExecSQL();
            db.Commit();
        } catch (...) {
            if (db.InTransaction())
                db.Rollback();
            throw;
        }
        if (acao == AcaoAprovacao::Enviar && F_Titulo_Receber_Novo)
            F_Titulo_Receber_Novo->GeraRelatorio(campo("CHAVE").AsFloat(), RetornaDataHoraServidor().date(), 1);
        const AcaoAprovacao proxima = acao == AcaoAprovacao::Enviar ? AcaoAprovacao::Retornar : AcaoAprovacao::Enviar;
        B_EnviarAprovacao->SetCaption(Abas::LegendaBotaoAprovacao(proxima));
        B_EnviarAprovacao->setToolTip(Abas::DicaBotaoAprovacao(proxima));
        // The row shows the stored state, with nothing pending.
        DataSet &t = titulo();
        QList<QPair<QString, Variant>> espelho;
        for (const auto &[coluna, valor] : {std::pair{"SITUACAO_APROVACAO", Variant(nova)},
                                            {"DESCRICAO_SITUACAO_APROVACAO", Variant(Abas::DescricaoSituacao(nova))},
                                            {"USUARIO_APROVA", Variant()},
                                            {"DATA_APROVA", Variant()},
                                            {"SITUACAO_APROVA", Variant(nova)},
                                            {"DATA_APROVACAO", Variant()},
                                            {"USUARIO_APROVACAO", Variant()}})
            if (t.FindField(S(coluna)))
                espelho.append({S(coluna), valor});
        t.RefreshRecord(espelho);
        if (t.State() == DataSetState::Browse)
            t.Edit();
        AtualizaCorSituacao();
        HabilitaCamposTitulo(acao == AcaoAprovacao::Retornar);
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(S("Falha ao enviar o Título à Receber para Aprovação. Erro: ") + QString::fromUtf8(e.what()),
                            MsgDlgType::Error, mbOK);
    }
}
