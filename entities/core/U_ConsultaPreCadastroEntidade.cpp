/*
 * Searches customer pre-registrations and confirms or cancels the current one. FormShow fills the
 * field choice from the visible grid columns and keeps the original statement, which each search
 * wraps again with its own condition. Confirming runs the database's statement in a transaction,
 * reads back the entity's id and opens the entity window on it. Cancelling goes through cached
 * updates that are applied in a transaction. Both actions end by running the search again, so the
 * grid shows what the database now holds.
 */
#include "entities/core/U_ConsultaPreCadastroEntidade.h"
#include "foundation/forms/U_Erro.h"

#include "entities/core/EntidadeListaSQL.h"
#include "entities/core/U_Entidade2.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "entities/core/U_PreCadastroEntidadeMotivoCancelamento.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"

#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QRadioButton>

#include <utility>

// The two id columns compare as numbers and names starting with DATA_ as dates, so DATA_EFETIVACAO
// gives Data. Every other name compares as text, including CPF_CNPJ_FORMATADO, which looks
// numeric. A new numeric column in the grid needs its name added here.
TipoPesquisa TipoColunaPreCadastro(const QString &Campo)
{
    if (Campo == QLatin1String("ID_ENTIDADE_PRE_CADASTRO") || Campo == QLatin1String("ID_ENTIDADE"))
        return TipoPesquisa::Numero;
    if (Campo.startsWith(QLatin1String("DATA_")))
        return TipoPesquisa::Data;
    return TipoPesquisa::Texto;
}

TF_ConsultaPreCadastroEntidade::TF_ConsultaPreCadastroEntidade(QWidget *Owner) : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("F_ConsultaPreCadastroEntidade"));
    SetCaption(QStringLiteral("Consulta Pré Cadastro de Clientes"));
    MainTable = new Query(QStringLiteral("Data_Base"), this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->SQL.SetText(QString::fromUtf8(EntidadeListaSQL::PreCadastros));
    // Only the cancellation writes here.
    UPD_MainTable.ModifySQL.SetText(QString::fromUtf8(EntidadeListaSQL::CancelaPreCadastro));
    MainTable->SetUpdateObject(&UPD_MainTable);
    MainTable->SetCachedUpdates(true);

    // The field list is passed empty because FormShow fills it from the grid's captions.
    const Construtores::ControlesPesquisa pesquisa = Construtores::PainelPesquisa(
        Client(), {}, OperadoresPesquisa(), QString(), QString(),
        {QStringLiteral("&Campo"), QStringLiteral("&Operador"), QStringLiteral("Co&nteúdo")});
    cmbCampo = pesquisa.Campo;
    cmbCampo->setObjectName(QStringLiteral("cmbCampo"));
    cmbOperador = pesquisa.Operador;
    cmbOperador->setObjectName(QStringLiteral("cmbOperador"));
    edtConteudo = pesquisa.Texto;
    edtConteudo->setObjectName(QStringLiteral("edtConteudo"));
    edtConteudo->SetCharCase(EditCharCase::UpperCase);
    // This window compares in upper case only.
    for (QRadioButton *r : {pesquisa.Maiusculas, pesquisa.Minusculas, pesquisa.Identico})
        r->hide();

    DBGrid1 = new DBGrid(Client(), QStringLiteral("DBGrid1"), MainTable);
    const std::pair<const char *, const char *> colunas[] = {
        {"ID_ENTIDADE_PRE_CADASTRO", "Pré Cadastro"}, {"ID_ENTIDADE", "Entidade"},
        {"RAZAO_SOCIAL", "Razão Social"},             {"FANTASIA", "Nome Fantasia"},
        {"CPF_CNPJ_FORMATADO", "CPF/CNPJ"},           {"RG_INSCRICAO", "Inscrição Estadual"},
        {"DESCRICAO_REPRESENTANTE", "Agente"},        {"USUARIO_CRIACAO", "Usuário Pré Cad."},
        {"USUARIO_CRIACAO_EFETIVA", "Usuário Criação"}, {"DATA_EFETIVACAO", "Data Efetivação"},
        {"DATA_CANCELAMENTO", "Data Cancelamento"}};
    // The captions hold accented letters and are read as UTF-8; the field names are plain ASCII.
    for (const auto &[campo, titulo] : colunas)
        DBGrid1->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    // Hidden, so FormShow leaves it out of the field choice.
    DBGrid1->AddColumn(QStringLiteral("SITUACAO"), QStringLiteral("Situação"))->Visible = false;
    DBGrid1->SetReadOnly(true);
    Client()->AddRow(DBGrid1);

    B_Localiza = AddButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"), QStringLiteral("Localizar Registros"));
    B_Localiza->OnClick = [this](QObject *s) { B_LocalizaClick(s); };
    B_Efetivar = AddButton(QStringLiteral("B_Efetivar"), QStringLiteral("&Efetivar"),
                           QStringLiteral("Efetiva o Pré Cadastro como Cliente"));
    B_Efetivar->OnClick = [this](QObject *s) { B_EfetivarClick(s); };
    B_Cancelar = AddButton(QStringLiteral("B_Cancelar"), QStringLiteral("&Cancelar"),
                           QStringLiteral("Cancela o Pré Cadastro"));
    B_Cancelar->OnClick = [this](QObject *s) { B_CancelarClick(s); };
    resize(980, 480);
}

void TF_ConsultaPreCadastroEntidade::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    // Cleared first, or a second showing would list each caption twice.
    cmbCampo->clear();
    for (const DBGridColumn *c : DBGrid1->Columns())
        if (c->Visible)
            cmbCampo->addItem(c->Caption);
    // Index 1 is the second visible column, "Entidade" in the order the constructor adds them.
    cmbCampo->SetItemIndex(1);
    cmbOperador->SetItemIndex(0);
    // Each search starts from this text, so a new condition replaces the last one instead of being
    // added to it.
    sqlAntiga = MainTable->SQL.Text();
}

void TF_ConsultaPreCadastroEntidade::B_LocalizaClick(QObject *)
{
    exetutandoLocalizar = true;
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{exetutandoLocalizar};
    // The combo holds captions, so the chosen one is mapped back to its field name. Captions of
    // visible columns must stay distinct: with two alike, the last would win.
    QString campo;
    for (const DBGridColumn *c : DBGrid1->Columns())
        if (c->Visible && c->Caption == cmbCampo->Text())
            campo = c->FieldName;
    MainTable->Close();
    const QString texto = edtConteudo->Text().trimmed();
    const QString operador = cmbOperador->Text();
    // The statement as a derived table: every grid column (the formatted
    // document, the agent) is a column of it.
    QString sql = QStringLiteral("SELECT * FROM (\n") + sqlAntiga.trimmed() + QStringLiteral("\n) X\n");
    // A blank text or a caption that matches no column gives the whole list, without a WHERE.
    const bool pesquisa = !texto.isEmpty() && !campo.isEmpty();
    // With "Razão Social" chosen and "SILVA" typed, campo is RAZAO_SOCIAL, compared as text, and
    // the condition on it refers to the parameter CONTEUDO. The text itself never enters the
    // statement.
    if (pesquisa)
        sql += QStringLiteral("WHERE ")
               + CondicaoParametroPesquisa(campo, TipoColunaPreCadastro(campo), operador, QStringLiteral("CONTEUDO"),
                                           true)
               + QLatin1Char('\n');
    sql += QStringLiteral("ORDER BY ID_ENTIDADE_PRE_CADASTRO");
    MainTable->SQL.SetText(sql);
    // CONTEUDO is in the statement only when the WHERE was added, so the same test guards it. The
    // operator passed here must be the one the condition was built with.
    if (pesquisa)
        MainTable->ParamByName(QStringLiteral("CONTEUDO"))
            .SetAsString(PreparaTextoPesquisa(texto, CaixaPesquisa::Maiusculas, operador));
    MainTable->Open();
}

void TF_ConsultaPreCadastroEntidade::B_EfetivarClick(QObject *)
{
    if (MainTable->Active() && !MainTable->IsEmpty()) {
        const Variant preCadastro = MainTable->FieldByName(QStringLiteral("ID_ENTIDADE_PRE_CADASTRO")).Value();
        // An Abort ends the action quietly, while any other standard exception is shown as a
        // translated message. In both cases the search below still runs.
        try {
            // An exception inside the block leaves ExecutaTransacao before its commit, and the
            // steps below are skipped.
            ExecutaTransacao([&] {
                Query efetiva(QStringLiteral("Data_Base"));
                efetiva.SQL.SetText(QString::fromUtf8(EntidadeListaSQL::EfetivaPreCadastro));
                efetiva.ParamByName(QStringLiteral("ID_ENTIDADE_PRE_CADASTRO")).SetValue(preCadastro);
                efetiva.Open();
            });
            // The entity's id is read from the pre-registration row, so this has to come after the
            // statement above has run.
            const Variant entidade =
                RetornaValorCampo(QStringLiteral("KAVRO_VEN.ENTIDADE_PRE_CADASTRO"), QStringLiteral("ID_ENTIDADE"),
                                  QStringLiteral("ID_ENTIDADE_PRE_CADASTRO"), QString(), preCadastro);
            F_Entidade2_Detalhe = Form::CreateForm<TF_Entidade2_Detalhe>(this);
            // The local pointer keeps hold of the window created here, whatever happens to the
            // shared one while the window is open.
            TF_Entidade2_Detalhe *detalhe = F_Entidade2_Detalhe;
            try {
                detalhe->PreparaDetalhe(entidade.toInt(), false);
                detalhe->situacao = QStringLiteral("A");
                detalhe->ShowModal();
            } catch (...) {
                detalhe->Free();
                throw;
            }
            detalhe->Free();
        } catch (const Abort &) {
        } catch (const std::exception &e) {
            Dialogs::MessageDlg(QStringLiteral("Falha ao efetivar Pré Cadastro de Cliente.\r") + TraduzErro(e, this).Texto,
                                MsgDlgType::Error, mbOK);
        }
    }
    // Runs even when there was no current row, and then simply opens or refreshes the list.
    B_LocalizaClick(B_Localiza);
}

void TF_ConsultaPreCadastroEntidade::B_CancelarClick(QObject *)
{
    if (!B_Cancelar->Enabled() || !MainTable->Active() || MainTable->IsEmpty())
        return;
    auto *motivo = Form::CreateForm<TF_PreCadastroEntidadeMotivoCancelamento>(this);
    try {
        // "P" is the pending state, and a row in any other state is refused before it is put into
        // edit.
        if (MainTable->FieldByName(QStringLiteral("SITUACAO")).AsString() != QLatin1String("P")) {
            Dialogs::MessageDlg(QStringLiteral("ATENÇÃO! Somente poderá ser cancelado um Pré Cadastro que esteja com a "
                                               "situação Pendente. Por favor verifique."),
                                MsgDlgType::Error, mbOK);
        } else {
            // The row is in edit while the reason is asked for, so leaving the dialog without OK
            // has to cancel the edit below.
            MainTable->Edit();
            if (motivo->ShowModal() == ModalResult::OK) {
                MainTable->FieldByName(QStringLiteral("MOTIVO_CANCELAMENTO")).SetAsString(motivo->mmMotivoCancelamento->Text());
                // The time comes from the server, so the workstation's clock has no influence on
                // it.
                MainTable->FieldByName(QStringLiteral("DATA_CANCELAMENTO")).SetAsDateTime(RetornaDataHoraServidor());
                MainTable->FieldByName(QStringLiteral("SITUACAO")).SetAsString(QStringLiteral("C"));
                // Post only moves the change into the cache, and ApplyUpdates writes it.
                // CommitUpdates clears the cache and must come after the transaction: if the write
                // fails it is skipped, and the handler below discards the change.
                MainTable->Post();
                ExecutaTransacao([this] { MainTable->ApplyUpdates(); });
                MainTable->CommitUpdates();
            } else {
                MainTable->Cancel();
            }
        }
    } catch (...) {
        // Before Post the change is still an open edit, which Cancel drops. After Post the state
        // is Browse and the change sits in the cache, which CancelUpdates drops.
        if (MainTable->State() != DataSetState::Browse)
            MainTable->Cancel();
        MainTable->CancelUpdates();
        motivo->Free();
        // The list is read again before the exception goes on to the caller.
        B_LocalizaClick(B_Localiza);
        throw;
    }
    motivo->Free();
    B_LocalizaClick(B_Localiza);
}
