/*
 * Provides three account sections of the supplier window. The accounts per company come from the
 * shared base class, which gets only a description of the supplier's table and links to the
 * window. The accounts per entry category are a read-only grid whose rows are edited in a modal
 * window and read again afterwards. The last section creates an analytical account under a
 * synthetic one typed by the user, then refreshes the supplier row and the company accounts. All
 * three take the supplier from the window's qryFornecedor, so that row has to be loaded before
 * Abre or Entra is called.
 */
#include "entities/roles/ContasEmpresaFornecedor.h"

#include "entities/roles/JanelasFornecimento.h"
#include "entities/roles/U_Entidade2_Fornecedor.h"

#include "entities/core/ContasPapel.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

using namespace Construtores;
using ContasPapel::Fornecedor;

namespace {

// What sets the supplier apart for the shared grid: its table, key, sequence and supplier column,
// then control names and the wording of the delete button and its question.
const GradeContasDoPapel GradeFornecedor{Fornecedor,
                                         "KAVRO_FIS.PARAMETRO_FORNECEDOR",
                                         "ID_PARAMETRO_FORNECEDOR",
                                         "KAVRO_FIS.SQ_PARAMETRO_FORNECEDOR",
                                         "CODIGO_FORNECEDOR",
                                         "DBGrid3",
                                         "SpeedButton2",
                                         "SpeedButton3",
                                         "Exclui",
                                         "Deseja excluir o registro ?"};

// The links read the window when they are called, not when they are made, so they follow the
// supplier currently loaded. They hold a reference, so the window must outlive them. Without a
// supplier row the first one gives a null Variant instead of reading a field.
LigacoesContasEmpresa ligacoes(TF_Entidade2_Fornecedor &J)
{
    return {[&J] {
                return J.qryFornecedor->IsEmpty() ? Variant() : J.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
            },
            [&J] { return J.qryFornecedor->FieldByName(QStringLiteral("CONTA")).AsString(); },
            [&J] { return J.GravaPrimeiro(); },
            {}};
}

} // namespace

ContasEmpresaFornecedor::ContasEmpresaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai)
    : ContasEmpresaPapel(Janela, Pai, GradeFornecedor, ligacoes(Janela))
{
    setObjectName(QStringLiteral("ContasEmpresaFornecedor"));
}

// --- Por Categoria de Entrada ---------------------------------------------------------------------

namespace {

// The category is an inner join, so a row whose category is missing is not listed, while a missing
// account or history only leaves its columns blank. CG.* brings the key columns that editing and
// deleting need, though the grid does not show them all.
const char *const ContasCategoria = R"(SELECT /*PRG # 4371*/ CG.*, CNE.DESCRICAO AS DESCRICAO_CATEGORIA_ENTRADA,
       C.CONTA AS NUMERO_CONTA, C.DESCRICAO AS DESCRICAO_CONTA, SUBSTR(H.DESCRICAO, 1, 40) AS DESCRICAO_HISTORICO
  FROM KAVRO_MAT.CONTA_CATEGORIA CG
  JOIN KAVRO_MAT.CATEGORIA_NOTA_ENTRADA CNE ON CNE.SEQUENCIAL_CATEGORIA_ENTRADA = CG.SEQUENCIAL_CATEGORIA_ENTRADA
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = CG.CODIGO_CONTA_CONTABIL
  LEFT JOIN KAVRO_FIS.HISTORICO H ON H.ID_HISTORICO = CG.ID_HISTORICO
 WHERE CG.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
 ORDER BY CG.SEQUENCIAL_CONTA_CATEGORIA)";

} // namespace

ContasCategoriaFornecedor::ContasCategoriaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("ContasCategoriaFornecedor"));
    Q_ContaCategoria = new Query(QStringLiteral("Data_Base"), this);
    Q_ContaCategoria->setObjectName(QStringLiteral("Q_ContaCategoria"));
    Q_ContaCategoria->SQL.SetText(QString::fromUtf8(ContasCategoria));
    // Runs after each opening, so Modifica and Exclui follow the list whenever Abre reads it. The
    // buttons are created further down, so the query must not be opened inside this constructor
    // before they exist.
    Q_ContaCategoria->AfterOpen += [this](DataSet &) {
        sbDelCtaCateg->setEnabled(!Q_ContaCategoria->IsEmpty());
        SpeedButton8->setEnabled(!Q_ContaCategoria->IsEmpty());
    };
    Panel *grupo = Grupo(Pai, QStringLiteral("Por Categoria de Entrada"));
    DBGrid_ContaCategoria = new DBGrid(grupo, QStringLiteral("DBGrid_ContaCategoria"), Q_ContaCategoria);
    for (const auto &[coluna, titulo, largura] :
         {std::tuple{"CODIGO_EMPRESA", "Empresa", 60}, {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria Entrada", 90},
          {"DESCRICAO_CATEGORIA_ENTRADA", "Descrição", 160}, {"NUMERO_CONTA", "Conta Contábil", 100}, {"DESCRICAO_CONTA", "Descrição", 160},
          {"DESCRICAO_HISTORICO", "Histórico", 140}})
        DBGrid_ContaCategoria->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), largura);
    // The grid is for choosing a row; changes go through the modal window, which a double click
    // opens just as Modifica does.
    DBGrid_ContaCategoria->SetReadOnly(true);
    DBGrid_ContaCategoria->OnDblClick = [this](QObject *) { SpeedButton8Click(); };
    grupo->AddRow(DBGrid_ContaCategoria);
    QWidget *barra = Barra(grupo);
    sbInsCtaCateg = Botao(barra, QStringLiteral("sbInsCtaCateg"), QStringLiteral("Adiciona"));
    SpeedButton8 = Botao(barra, QStringLiteral("SpeedButton8"), QStringLiteral("Modifica"));
    sbDelCtaCateg = Botao(barra, QStringLiteral("sbDelCtaCateg"), QStringLiteral("Exclui"));
    sbInsCtaCateg->OnClick = [this](QObject *) { sbInsCtaCategClick(); };
    SpeedButton8->OnClick = [this](QObject *) { SpeedButton8Click(); };
    sbDelCtaCateg->OnClick = [this](QObject *) { sbDelCtaCategClick(); };
    // The menu entries click the buttons instead of calling the handlers, so both ways in share
    // one path.
    auto *menu = new PopupMenu(&janela_, QStringLiteral("PopupMenu_ContaCategoria"));
    menu->Add(QStringLiteral("Adiciona_ContaCategoria"), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert),
              [this](QObject *) { sbInsCtaCateg->Click(); });
    menu->Add(QStringLiteral("Exclui_ContaCategoria"), QStringLiteral("Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
              [this](QObject *) { sbDelCtaCateg->Click(); });
    MenuDaGrade(&janela_, menu, DBGrid_ContaCategoria);
}

// Closes first so that the query runs again with the current supplier. Without a supplier row the
// parameter is null, which equals nothing in SQL: the list comes back empty and AfterOpen disables
// both buttons.
void ContasCategoriaFornecedor::Abre()
{
    Q_ContaCategoria->Close();
    Q_ContaCategoria->ParamByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .SetValue(janela_.qryFornecedor->IsEmpty() ? Variant() : janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    Q_ContaCategoria->Open();
}

// Shared by adding and modifying. Lista is set before PreparaDetalhe, so the window knows its list
// from the start. The form is freed on both ways out, and an exception, Abort included, goes on to
// the caller after that.
void ContasCategoriaFornecedor::AbreJanela(const Variant &Sequencial, bool Insere)
{
    auto *j = Form::CreateForm<TF_Entidade2_Fornecedor_Conta_Categoria>(&janela_);
    j->Lista = this;
    try {
        j->PreparaDetalhe(janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value(), Sequencial, Insere);
        j->ShowModal();
    } catch (...) {
        j->Free();
        throw;
    }
    j->Free();
}

// The row needs a supplier to belong to, so nothing opens unless GravaPrimeiro returns true. The 0
// stands in for a sequence number, as there is no row yet.
void ContasCategoriaFornecedor::sbInsCtaCategClick()
{
    if (!sbInsCtaCateg->isEnabled() || !janela_.GravaPrimeiro())
        return;
    AbreJanela(0, true);
    Abre();
}

void ContasCategoriaFornecedor::SpeedButton8Click()
{
    // The double click on the grid calls this directly, without going through the button, so the
    // enabled state has to be checked here.
    if (!SpeedButton8->isEnabled() || Q_ContaCategoria->IsEmpty())
        return;
    // Copied before the window opens, because Abre closes the query and with it the current row.
    const Variant sequencial = Q_ContaCategoria->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA")).Value();
    janela_.modifica = true;
    // The destructor reads the list again and returns to the edited row, even when AbreJanela
    // leaves by an exception.
    struct Volta {
        ContasCategoriaFornecedor *l;
        Variant sequencial;
        ~Volta()
        {
            l->Abre();
            l->Q_ContaCategoria->Locate(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA"), sequencial);
        }
    } volta{this, sequencial};
    AbreJanela(sequencial, false);
}

void ContasCategoriaFornecedor::sbDelCtaCategClick()
{
    if (!sbDelCtaCateg->isEnabled() || Q_ContaCategoria->IsEmpty())
        return;
    if (Dialogs::MessageBox(QStringLiteral("Deseja excluir esta linha?"), QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    // Declared only after the user has agreed, so answering no does not read the list again. From
    // here on the list is refreshed on success and on failure alike.
    struct Reabre {
        ContasCategoriaFornecedor *l;
        ~Reabre() { l->Abre(); }
    } reabre{this};
    TransacaoDaEntidade();
    // RETURNING 1 makes the delete yield a result, as AbreSQL opens its statement like a query.
    // The values come from the current grid row, which stays open until Reabre runs at the end of
    // the method.
    AbreSQL("DELETE /*PRG # 4371*/ FROM KAVRO_MAT.CONTA_CATEGORIA WHERE SEQUENCIAL_CONTA_CATEGORIA = :S "
            "AND SEQUENCIAL_CATEGORIA_ENTRADA = :C AND CODIGO_FORNECEDOR = :F RETURNING 1",
            {{"S", Q_ContaCategoria->FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA")).Value()},
             {"C", Q_ContaCategoria->FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).Value()},
             {"F", Q_ContaCategoria->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value()}});
}

// --- Criar Conta Analítica Automaticamente -------------------------------------------------------------

ContaAnaliticaFornecedor::ContaAnaliticaFornecedor(TF_Entidade2_Fornecedor &Janela, Panel *Pai) : QObject(&Janela), janela_(Janela)
{
    setObjectName(QStringLiteral("ContaAnaliticaFornecedor"));
    // The qualified name is needed because the member Grupo hides the function of the same name.
    Grupo = Construtores::Grupo(Pai, QStringLiteral("Criar Conta Analítica Automaticamente"));
    Edt_ContaSintetica = new Edit(Grupo, QStringLiteral("Edt_ContaSintetica"));
    Lbl_ContaSintetica = new Label(Grupo, QStringLiteral("Lbl_ContaSintetica"), QString());
    Grupo->AddRow(QStringLiteral("Conta Sintética"), Linha(Grupo, {Edt_ContaSintetica, Lbl_ContaSintetica}));
    SpB_ContaSintetica = BotaoDePesquisa(Edt_ContaSintetica);
    QWidget *barra = Barra(Grupo);
    SpB_ConfirmaContaAnalitica = Botao(barra, QStringLiteral("SpB_ConfirmaContaAnalitica"), QStringLiteral("Confirma"),
                                       QStringLiteral("Criar Conta Analítica de Fornecedor automaticamente."));
    Edt_ContaSintetica->OnExit = [this](QObject *) { Edt_ContaSinteticaExit(); };
    SpB_ContaSintetica->OnClick = [this](QObject *) { SpB_ContaSinteticaClick(); };
    SpB_ConfirmaContaAnalitica->OnClick = [this](QObject *) { SpB_ConfirmaContaAnaliticaClick(); };
    // Hidden until Entra finds that the company uses this feature. Entra switches the same parent
    // widget, so the two places have to change together.
    Grupo->parentWidget()->setVisible(false);
}

// The setting belongs to the current company, so it is asked again on each entry. Where it is off,
// the fields are not prepared.
void ContaAnaliticaFornecedor::Entra()
{
    const bool usa = ContasPapel::UtilizaContaAnaliticaAutomatica(Fornecedor, RetornaEmpresa().toDouble());
    Grupo->parentWidget()->setVisible(usa);
    if (usa)
        PreparaContaAnalitica();
}

// Starts from blank fields and enables them only if no account is found for this supplier in the
// current company. It runs again after an account has been created, so the controls reflect the
// new state.
void ContaAnaliticaFornecedor::PreparaContaAnalitica()
{
    Edt_ContaSintetica->clear();
    Lbl_ContaSintetica->SetCaption(QString());
    const Variant fornecedor =
        janela_.qryFornecedor->IsEmpty() ? Variant() : janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
    const bool habilita = !ContasPapel::ExisteContaContabil(Fornecedor, RetornaEmpresa().toDouble(), fornecedor);
    // The casts give the list a single element type, which the braces need in order to loop over
    // different control classes.
    for (QWidget *w : {static_cast<QWidget *>(Edt_ContaSintetica), static_cast<QWidget *>(SpB_ContaSintetica),
                       static_cast<QWidget *>(SpB_ConfirmaContaAnalitica)})
        w->setEnabled(habilita);
}

// VerificaContaSintetica answers with the refusal text, so an empty answer means the account is
// accepted and descricao is filled for the label. An empty field is allowed here; the confirm
// button refuses it later.
void ContaAnaliticaFornecedor::Edt_ContaSinteticaExit()
{
    const QString texto = Edt_ContaSintetica->text().trimmed();
    if (texto.isEmpty()) {
        Lbl_ContaSintetica->SetCaption(QString());
        return;
    }
    QString descricao;
    const QString recusa = ContasPapel::VerificaContaSintetica(Fornecedor, texto, RetornaEmpresa().toDouble(), descricao);
    if (!recusa.isEmpty()) {
        Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
        Lbl_ContaSintetica->SetCaption(QString());
        // Focus goes back to the field only while it is visible. The Abort then stops whatever
        // called this, including the search button's handler.
        if (Edt_ContaSintetica->isVisible())
            FocaControle(Edt_ContaSintetica);
        throw Abort();
    }
    Lbl_ContaSintetica->SetCaption(descricao);
}

void ContaAnaliticaFornecedor::SpB_ContaSinteticaClick()
{
    FocaControle(Edt_ContaSintetica);
    const Variant conta = TF_PesquisaGlobal2->Open(
        ContasPapel::PesquisaContaSintetica(Fornecedor, RetornaEmpresa().toDouble()), 2, 1, 1, pgWordSearch);
    // A null choice means nothing was picked, so the text already typed stays.
    if (conta.isNull())
        return;
    // Setting the text does not fire the exit event, so the check is run by hand to validate the
    // choice and show its description.
    Edt_ContaSintetica->setText(conta.toString());
    Edt_ContaSinteticaExit();
}

// The supplier is saved before the account is checked and before either question is asked, so
// answering no still leaves the supplier's changes saved. The account itself is created last,
// after every answer is in.
void ContaAnaliticaFornecedor::SpB_ConfirmaContaAnaliticaClick()
{
    if (!SpB_ConfirmaContaAnalitica->isEnabled())
        return;
    if (!janela_.Editando())
        janela_.qryFornecedor->Edit();
    // Run by hand ahead of GravaDados, so that whatever this handler does to the row is done
    // before the save.
    janela_.DBMemo_ChavePixExit(nullptr);
    if (!janela_.GravaDados())
        return;
    const QString sintetica = Edt_ContaSintetica->text().trimmed();
    if (sintetica.isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Conta Sintética não foi informada. Por Favor Verifique."), MsgDlgType::Error, mbOK);
        return;
    }
    if (Dialogs::MessageDlg(QStringLiteral("Deseja incluir Conta Contábil Automaticamente?"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    const Variant fornecedor = janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
    // The question comes up only if an account is already linked, since && stops at the first
    // false. Saying no here ends the method with nothing created.
    if (ContasPapel::ExisteContaVinculada(Fornecedor, RetornaEmpresa().toDouble(), fornecedor)
        && Dialogs::MessageDlg(QStringLiteral("Já existe Conta Contábil vinculada a este Fornecedor! Deseja substituir?"),
                               MsgDlgType::Confirmation, mbYesNo)
               != ModalResult::Yes)
        return;
    // In the entity window's transaction, behind a savepoint: a failure undoes only this step.
    TransacaoDaEntidade();
    // "2105" is passed on as 2105. A text that is not a plain integer, such as "1.1.02", clears
    // numero and 0 is passed instead.
    bool numero = false;
    const qint64 conta = sintetica.toLongLong(&numero);
    try {
        ContasPapel::InsereContaAnalitica(Fornecedor, numero ? conta : 0, RetornaEmpresa().toDouble(), fornecedor);
    } catch (const std::exception &e) {
        // Puts the context in front of the original text. The success message and the reload below
        // are skipped.
        throw Exception(QStringLiteral("Ocorreu erro ao incluir Conta Contábil Automaticamente \r") + QString::fromUtf8(e.what()));
    }
    Dialogs::MessageDlg(QStringLiteral("Processo realizado com sucesso."), MsgDlgType::Information, mbOK);
    RecarregaContaFornecedor();
}

// The account the package linked, shown on the supplier row (stored again), the lists read again.
void ContaAnaliticaFornecedor::RecarregaContaFornecedor()
{
    const auto q = AbreSQL("SELECT /*PRG # 4371*/ F.CODIGO_CONTA_CONTABIL, C.CONTA, C.DESCRICAO FROM KAVRO_MAT.FORNECEDOR F "
                           "JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = F.CODIGO_CONTA_CONTABIL "
                           "WHERE F.CODIGO_FORNECEDOR = :F",
                           {{"F", janela_.qryFornecedor->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value()}});
    // The inner join gives no row when the supplier has no linked account, and the supplier row is
    // then left untouched.
    if (!q->IsEmpty()) {
        Query *f = janela_.qryFornecedor;
        if (!janela_.Editando())
            f->Edit();
        f->FieldByName(QStringLiteral("CONTA")).SetValue(q->FieldByName(QStringLiteral("CONTA")).Value());
        f->FieldByName(QStringLiteral("DESCRICAO_CONTA")).SetValue(q->FieldByName(QStringLiteral("DESCRICAO")).Value());
        f->Post();
        f->ApplyUpdates();
        f->CommitUpdates();
        // Post ended the edit, so the row is put back into edit mode and the user can go on
        // typing.
        f->Edit();
    }
    // Both run even if no account was found, so the company list and the enabled state match the
    // database in either case.
    janela_.ContasEmpresa->Abre();
    PreparaContaAnalitica();
}
