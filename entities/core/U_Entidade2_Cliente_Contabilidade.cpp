/*
 * Ties a customer to ledger accounts: one typed or looked up, one created under a summary account,
 * rows by company and rows by order category. The constructor wires the controls, Abre opens the
 * lists and Entra refreshes the automatic account panel. The record in janela.qryCliente is shared
 * with the window, so an account created by the database is read back into it and saved again. The
 * customer is stored before an account is created or a category row is added, changed or deleted.
 * Checks that refuse show a message and then throw Abort, which stops the remaining steps.
 */
#include "entities/core/U_Entidade2_Cliente_Contabilidade.h"

#include "entities/core/ContasCliente.h"
#include "entities/core/ContasPapel.h"
#include "entities/core/EditoresCliente.h"
#include "entities/core/JanelaFamiliaGrupo.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/U_Entidade2ClienteContaCategoria.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"


using EditoresCliente::Editando;

namespace {

// The values are positional: role, table, key, sequence, customer column, then the names of the
// grid and its two buttons, the caption and the question. The three control names match the fields
// the constructor fills from ContasEmpresa.
const GradeContasDoPapel GradeCliente{ContasPapel::Cliente,
                                      "KAVRO_FIS.PARAMETRO_CLIENTE",
                                      "ID_PARAMETRO_CLIENTE",
                                      "KAVRO_FIS.SQ_PARAMETRO_CLIENTE",
                                      "CODIGO_CLIENTE",
                                      "DBGrid15",
                                      "SpeedButton21",
                                      "SpeedButton22",
                                      "Excluir",
                                      "Deseja excluir o registro?"};

// The inner join hides a row whose order category no longer exists. Account, history and company
// are left joins, so a row without one of them is still listed, with that description empty.
const char *const CategoriaSaida = R"(SELECT /*PRG#4358*/ CC.*,
       C.DESCRICAO AS DESC_CONTA_CONTABIL,
       C.CONTA AS NUMERO_CONTA,
       CP.DESCRICAO AS DESC_CATEGORIA,
       H.CODIGO_HISTORICO,
       H.DESCRICAO AS DESC_HISTORICO,
       E.RAZAO_SOCIAL AS RAZAO_SOCIAL_EMPRESA
  FROM KAVRO_VEN.CONTA_CATEGORIA CC
  JOIN KAVRO_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = CC.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN KAVRO_FIS.CONTA_CONTABIL C ON C.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL
  LEFT JOIN KAVRO_FIS.HISTORICO H ON H.ID_HISTORICO = CC.ID_HISTORICO
  LEFT JOIN KAVRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = CC.CODIGO_EMPRESA
 WHERE CC.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY CC.SEQUENCIAL_CONTA_CATEGORIA)";
// Names the key and the columns that belong to CONTA_CATEGORIA itself. Joined columns of the query
// above, such as DESC_CATEGORIA and NUMERO_CONTA, are for display and belong to other tables.
const TabelaGravada TabelaCategoriaSaida{"KAVRO_VEN.CONTA_CATEGORIA",
                                         {"SEQUENCIAL_CONTA_CATEGORIA"},
                                         {{"SEQUENCIAL_CATEGORIA_PEDIDO"}, {"CODIGO_CLIENTE"}, {"CODIGO_CONTA_CONTABIL"},
                                          {"ID_HISTORICO"}, {"CODIGO_EMPRESA"}},
                                         "/*PRG#4358*/"};

// Ends by throwing, so a caller can use it as a guard without a return after it.
[[noreturn]] void recusa(const QString &Mensagem)
{
    Dialogs::MessageDlg(Mensagem, MsgDlgType::Error, mbOK);
    throw Abort();
}

} // namespace

void CriaContabilidadeCliente(TF_Entidade2_Cliente &Janela)
{
    new ContabilidadeCliente(Janela);
}

// The order matters in two places: ContasEmpresa must exist before its query and controls are
// taken over as fields, and both queries must exist before the loop that attaches the button
// refresh to their events.
ContabilidadeCliente::ContabilidadeCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("ContabilidadeCliente"));
    TabSheet *ts = Janela.Aba(AbaCliente::Contabilidade);

    Panel *conta = Grupo(ts, QStringLiteral("Conta Contábil"));
    DBEdit2 = Codigo(conta, QStringLiteral("DBEdit2"), QStringLiteral("Conta Contábil"), QStringLiteral("CONTA"),
                     QStringLiteral("DESCRICAO_CONTA"));
    DBEdit2->SetCharCase(EditCharCase::UpperCase);
    b_conta_contabil = BotaoDePesquisa(DBEdit2);
    b_conta_contabil->setObjectName(QStringLiteral("b_conta_contabil"));
    b_conta_contabil->OnClick = [this](QObject *s) { b_conta_contabilClick(s); };
    DBEdit2->OnExit = [this](QObject *s) { DBEdit2Exit(s); };

    PnlContaAnalitica = Grupo(ts, QStringLiteral("Criar Conta Analítica Automaticamente"));
    Edt_ContaSintetica = new Edit(PnlContaAnalitica, QStringLiteral("Edt_ContaSintetica"));
    SpB_ContaSintetica = new SpeedButton(PnlContaAnalitica, QStringLiteral("SpB_ContaSintetica"), QStringLiteral("..."));
    Lbl_ContaAnalitica = new Label(PnlContaAnalitica, QStringLiteral("Lbl_ContaAnalitica"), QString());
    SpB_ConfirmaContaAnalitica = new SpeedButton(PnlContaAnalitica, QStringLiteral("SpB_ConfirmaContaAnalitica"),
                                                 QStringLiteral("Confirma"),
                                                 QStringLiteral("Criar Conta Analítica de Cliente automaticamente."));
    PnlContaAnalitica->AddRow(QStringLiteral("Conta Sintética"),
                              Linha(PnlContaAnalitica, {Edt_ContaSintetica, SpB_ContaSintetica, Lbl_ContaAnalitica,
                                                        SpB_ConfirmaContaAnalitica}));
    SpB_ContaSintetica->OnClick = [this](QObject *s) { SpB_ContaSinteticaClick(s); };
    Edt_ContaSintetica->OnExit = [this](QObject *s) { Edt_ContaSinteticaExit(s); };
    SpB_ConfirmaContaAnalitica->OnClick = [this](QObject *s) { SpB_ConfirmaContaAnaliticaClick(s); };
    LigaTeclaF3(DBEdit2, b_conta_contabil);
    LigaTeclaF3(Edt_ContaSintetica, SpB_ContaSintetica);
    // Qt emits textEdited for typing but not for setText, so rewriting the text here does not call
    // this handler again. Typing "ab" leaves "AB" in the edit.
    QObject::connect(Edt_ContaSintetica, &QLineEdit::textEdited, Edt_ContaSintetica, [this](const QString &t) {
        if (t != t.toUpper())
            Edt_ContaSintetica->setText(t.toUpper());
    });

    // The company grid receives functions instead of values, so it reads the customer code and the
    // account as they are when it needs them, not as they were when the window was built.
    ContasEmpresa = new ContasEmpresaPapel(
        Janela, ts, GradeCliente,
        {[this] { return CodigoCliente(); }, [this] { return janela.qryCliente->FieldByName(QStringLiteral("CONTA")).AsString(); },
         [this] { return GravaAntesDoFilho(); }, [this](double e) { VerificaContasAnaliticasUsuario(e); }});
    ContasEmpresa->setObjectName(QStringLiteral("ContasEmpresaCliente"));
    // These four fields are second names for objects ContasEmpresa already holds, not copies; a
    // change through either name is seen by both.
    Q_ParametroConta = ContasEmpresa->Q_ParametroConta;
    DBGrid15 = ContasEmpresa->Grade;
    SpeedButton21 = ContasEmpresa->Adiciona;
    SpeedButton22 = ContasEmpresa->Exclui;

    Panel *categorias = Grupo(ts, QStringLiteral("Por Categoria de Saída"));
    Q_CategoriaSaida = Consulta(&Janela, QStringLiteral("Q_CategoriaSaida"), QString::fromUtf8(CategoriaSaida),
                                TabelaCategoriaSaida);
    // Customer and key are set as soon as the row is inserted, so it is already identified when
    // the user starts filling it and when the check before posting runs.
    Q_CategoriaSaida->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("SEQUENCIAL_CONTA_CATEGORIA"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_CONTA_CATEGORIA")));
    };
    Q_CategoriaSaida->BeforePost += [this](DataSet &) { CategoriaSaidaBeforePost(); };
    DBGrid18 = new DBGrid(categorias, QStringLiteral("DBGrid18"), Q_CategoriaSaida);
    DBGrid18->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    DBGrid18->AddColumn(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO"), QStringLiteral("Categoria Pedido"), 100);
    DBGrid18->AddColumn(QStringLiteral("DESC_CATEGORIA"), QStringLiteral("Descrição"), 180);
    DBGrid18->AddColumn(QStringLiteral("NUMERO_CONTA"), QStringLiteral("Conta Contábil"), 110);
    DBGrid18->AddColumn(QStringLiteral("DESC_CONTA_CONTABIL"), QStringLiteral("Descrição"), 180);
    DBGrid18->AddColumn(QStringLiteral("DESC_HISTORICO"), QStringLiteral("Histórico"), 150);
    // Rows are not typed in this grid; additions and changes go through Editor.
    DBGrid18->SetReadOnly(true);
    categorias->AddRow(DBGrid18);
    const auto b = EditoresCliente::BotoesDaLista(Janela, categorias, DBGrid18, {"SpeedButton23", "Adiciona"},
                                                  {"SpeedButton19", "Modifica"}, {"Sb_ExcluiContaCategoria", "Excluir"});
    SpeedButton23 = b.Adiciona;
    SpeedButton19 = b.Modifica;
    Sb_ExcluiContaCategoria = b.Exclui;
    SpeedButton23->OnClick = [this](QObject *s) { SpeedButton23Click(s); };
    SpeedButton19->OnClick = [this](QObject *s) { SpeedButton19Click(s); };
    Sb_ExcluiContaCategoria->OnClick = [this](QObject *s) { Sb_ExcluiContaCategoriaClick(s); };

    // The delete buttons depend on whether each list is open and holds a row, so both queries
    // refresh them after each of five events. Opening, posting, deleting, cancelling or moving can
    // all change the answer.
    for (Query *q : {Q_ParametroConta, Q_CategoriaSaida})
        for (DataSet::Event *ev : {&q->AfterOpen, &q->AfterPost, &q->AfterDelete, &q->AfterCancel, &q->AfterScroll})
            ev->Add(this, [this](DataSet &) { AtualizaBotoes(); });
    // One editor is created here and reused by the add, modify and delete buttons of the category
    // list.
    Editor = Form::CreateForm<TF_Entidade2ClienteContaCategoria>(&Janela);
}

// The ContasPapel functions take the company as a number, while RetornaEmpresa gives a variant.
double ContabilidadeCliente::Empresa() const
{
    return RetornaEmpresa().toDouble();
}

void ContabilidadeCliente::Abre()
{
    ContasEmpresa->Abre();
    AbreLista(Q_CategoriaSaida);
}

void ContabilidadeCliente::Entra(TabSheet *Aba)
{
    // The window also reports other tabs here; they must not trigger the account queries below.
    if (Aba != janela.Aba(AbaCliente::Contabilidade))
        return;
    // The setting is read again on each entry to the tab, and the panel is refreshed only when it
    // will be shown.
    const bool automatica = ContasPapel::UtilizaContaAnaliticaAutomatica(ContasPapel::Cliente, Empresa());
    // Visibility is set on the parent, so what surrounds the panel disappears along with it.
    PnlContaAnalitica->parentWidget()->setVisible(automatica);
    if (automatica)
        AtualizaPainelContaAnalitica();
}

// The argument is ignored because AtualizaBotoes asks janela.Editavel() itself; the query events,
// which carry no such argument, then apply the same rule.
void ContabilidadeCliente::Habilita(bool)
{
    AtualizaBotoes();
}

void ContabilidadeCliente::AtualizaBotoes()
{
    // Active is tested first, so IsEmpty is not asked of a closed query. An open list with two
    // rows in an editable window enables the button; with no rows, or in a window that is not
    // editable, it stays off.
    SpeedButton22->setEnabled(Q_ParametroConta->Active() && !Q_ParametroConta->IsEmpty() && janela.Editavel());
    Sb_ExcluiContaCategoria->setEnabled(Q_CategoriaSaida->Active() && !Q_CategoriaSaida->IsEmpty() && janela.Editavel());
}

// --- The customer's account -----------------------------------------------------------------------

void ContabilidadeCliente::VerificaContasAnaliticasUsuario(double Empresa)
{
    // A count of zero only warns. Nothing is thrown, so the look-up or the grid operation that
    // called this goes on.
    if (ContasPapel::ContasAnaliticas(ContasPapel::Cliente, Empresa) == 0)
        Dialogs::MessageDlg(QStringLiteral("Atenção: Usuário sem permissão, Por Favor verifique nos parâmetros contábeis Aba "
                                           "\"Contas de Entidades\"."),
                            MsgDlgType::Information, mbOK);
}

void ContabilidadeCliente::b_conta_contabilClick(QObject *)
{
    // A direct call to this method bypasses the button's own state, so it is tested here too.
    if (!b_conta_contabil->isEnabled())
        return;
    VerificaContasAnaliticasUsuario(0);
    FocaControle(DBEdit2);
    // The text stops at WHERE, so the role's condition must follow it directly. ORDER BY 3 sorts
    // by the third column, the classification.
    const Variant v = EditoresCliente::PesquisaGlobal(
        QStringLiteral("SELECT /*PRG#4358*/ DISTINCT CC.DESCRICAO \"Descrição\", CC.CONTA \"Conta\", "
                       "CC.CLASSIFICACAO \"Classificação\" FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE")
            + ContasPapel::CondicaoContaDoPapel(ContasPapel::Cliente) + QStringLiteral(" ORDER BY 3"),
        2);
    if (v.isNull())
        return;
    // The record enters edit mode only after something was chosen; a search closed without a
    // choice leaves it untouched.
    EditoresCliente::EmEdicao(janela.qryCliente);
    janela.qryCliente->FieldByName(QStringLiteral("CONTA")).SetAsString(v.toString().trimmed());
    // Runs the same check as leaving the edit, so a picked account is verified and described
    // exactly like a typed one.
    DBEdit2Exit(DBEdit2);
}

void ContabilidadeCliente::DBEdit2Exit(QObject *)
{
    // Outside edit mode nothing is checked, because filling or clearing the description would mean
    // writing to the record.
    if (!janela.Editando())
        return;
    Field &descricao = janela.qryCliente->FieldByName(QStringLiteral("DESCRICAO_CONTA"));
    const QString conta = janela.qryCliente->FieldByName(QStringLiteral("CONTA")).AsString().trimmed();
    // An empty account is allowed; its description must go with it, or the old text would remain
    // beside an empty code.
    if (conta.isEmpty()) {
        descricao.Clear();
        return;
    }
    const Variant d = ContasPapel::DescricaoConta(ContasPapel::Cliente, conta);
    // A null description means the role does not accept the account or it does not exist. Focus
    // goes back to the edit before the message, and Abort stops whatever was waiting for the exit
    // to finish.
    if (d.isNull()) {
        FocaControle(DBEdit2);
        Dialogs::MessageDlg(QStringLiteral("Conta não parametrizada, ou não existe no Quorvane"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    descricao.SetValue(d);
}

// --- The automatic analytic account ---------------------------------------------------------------

void ContabilidadeCliente::AtualizaPainelContaAnalitica()
{
    Edt_ContaSintetica->clear();
    Lbl_ContaAnalitica->SetCaption(QString());
    // The panel is usable only while the customer has no account for this role and company and the
    // window is editable. If one exists, livre is false and the edit and both buttons are
    // disabled.
    const bool livre =
        !ContasPapel::ExisteContaContabil(ContasPapel::Cliente, Empresa(), CodigoCliente()) && janela.Editavel();
    Edt_ContaSintetica->setEnabled(livre);
    EditoresCliente::PintaHabilitado(Edt_ContaSintetica, livre);
    SpB_ContaSintetica->setEnabled(livre);
    SpB_ConfirmaContaAnalitica->setEnabled(livre);
}

void ContabilidadeCliente::SpB_ContaSinteticaClick(QObject *)
{
    if (!SpB_ContaSintetica->isEnabled())
        return;
    FocaControle(Edt_ContaSintetica);
    const Variant v =
        EditoresCliente::PesquisaGlobal(ContasPapel::PesquisaContaSintetica(ContasPapel::Cliente, Empresa()), 2);
    if (v.isNull())
        return;
    Edt_ContaSintetica->setText(v.toString().trimmed());
    // Setting the text by code does not count as leaving the edit, so the check that fills the
    // label is called here.
    Edt_ContaSinteticaExit(Edt_ContaSintetica);
}

void ContabilidadeCliente::Edt_ContaSinteticaExit(QObject *)
{
    if (Edt_ContaSintetica->text().trimmed().isEmpty()) {
        Lbl_ContaAnalitica->SetCaption(QString());
        return;
    }
    // VerificaContaSintetica answers twice: the returned text is the refusal, empty when the
    // account is accepted, and descricao receives the description. The local recusa hides the
    // function of that name inside this method.
    QString descricao;
    const QString recusa =
        ContasPapel::VerificaContaSintetica(ContasPapel::Cliente, Edt_ContaSintetica->text(), Empresa(), descricao);
    if (!recusa.isEmpty()) {
        FocaControle(Edt_ContaSintetica);
        Lbl_ContaAnalitica->SetCaption(QString());
        Dialogs::MessageDlg(recusa, MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    Lbl_ContaAnalitica->SetCaption(descricao);
}

// Stores the customer, asks for confirmation, has the account created and then refreshes
// everything that shows it. The customer comes first because the new account is tied to its code.
void ContabilidadeCliente::SpB_ConfirmaContaAnaliticaClick(QObject *)
{
    if (!SpB_ConfirmaContaAnalitica->isEnabled())
        return;
    // The customer is stored first (its record rules may stop here).
    EditoresCliente::EmEdicao(janela.qryCliente);
    if (!janela.GravaCliente())
        return;
    // Puts the record back in edit mode after the save, so the user can go on editing even if a
    // later step stops. Refusals and a No from here on leave that save in place.
    EditoresCliente::EmEdicao(janela.qryCliente);
    const QString texto = Edt_ContaSintetica->text().trimmed();
    if (texto.isEmpty())
        recusa(QStringLiteral("Conta Sintética não foi informada. Por Favor Verifique."));
    if (Dialogs::MessageDlg(QStringLiteral("Deseja incluir Conta Contábil Automaticamente?"), MsgDlgType::Confirmation, mbYesNo)
        != ModalResult::Yes)
        return;
    // The second question is asked only when a linked account already exists, since && skips it
    // otherwise.
    if (ContasPapel::ExisteContaVinculada(ContasPapel::Cliente, Empresa(), CodigoCliente())
        && Dialogs::MessageDlg(QStringLiteral("Já existe Conta Contábil vinculada a este Cliente! Deseja substituir?"),
                               MsgDlgType::Confirmation, mbYesNo)
               != ModalResult::Yes)
        throw Abort();
    bool ok = false;
    // "1234" gives 1234 with ok set; text that is not a whole number leaves ok false and 0 is
    // passed on.
    const qint64 sintetica = texto.toLongLong(&ok);
    // A failure of the transaction call or of the insertion ends in the same message. recusa then
    // throws out of the handler, so neither the success message nor the refresh below runs.
    try {
        TransacaoDaEntidade();
        ContasPapel::InsereContaAnalitica(ContasPapel::Cliente, ok ? sintetica : 0, Empresa(), CodigoCliente());
    } catch (const std::exception &e) {
        recusa(QStringLiteral("Ocorreu erro ao incluir Conta Contábil Automaticamente \r") + QString::fromUtf8(e.what()));
    }
    Dialogs::MessageDlg(QStringLiteral("Processo realizado com sucesso."), MsgDlgType::Information, mbOK);
    // The new account is first copied into the customer record, then the company grid is reloaded.
    // The panel comes last: it asks again whether an account exists and locks itself if so.
    AtualizaContaContabilCliente();
    ContasEmpresa->Abre();
    AtualizaPainelContaAnalitica();
}

// The account the database linked to the stored customer, into the record,
// which is saved again.
void ContabilidadeCliente::AtualizaContaContabilCliente()
{
    // The inner join returns no row for a customer without a linked account; the record is then
    // left as it is. Fields(0) is the account and Fields(1) its description.
    const auto q = AbreSQL("SELECT /*PRG#4358*/ CC.CONTA, CC.DESCRICAO FROM KAVRO_FIN.CLIENTE C "
                           "JOIN KAVRO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL "
                           "WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE",
                           {{"CODIGO_CLIENTE", CodigoCliente()}});
    if (q->IsEmpty())
        return;
    EditoresCliente::EmEdicao(janela.qryCliente);
    janela.qryCliente->FieldByName(QStringLiteral("CONTA")).SetValue(q->Fields(0).Value());
    janela.qryCliente->FieldByName(QStringLiteral("DESCRICAO_CONTA")).SetValue(q->Fields(1).Value());
    // Edit mode is resumed only if the save succeeded.
    if (janela.GravaCliente())
        EditoresCliente::EmEdicao(janela.qryCliente);
}

// --- Accounts by order category ---------------------------------------------------------------------

void ContabilidadeCliente::CategoriaSaidaBeforePost()
{
    // An empty message means the row is accepted. Otherwise Campo may name the column at fault, so
    // the focus can be placed on it.
    const ContasCliente::RecusaConta r = ContasCliente::VerificaContaCategoria(*Q_CategoriaSaida, RetornaEmpresa());
    if (r.Mensagem.isEmpty())
        return;
    Dialogs::MessageDlg(r.Mensagem, MsgDlgType::Error, mbOK);
    // Focus moves only while the editor is on screen, and only to the edit whose column matches; a
    // refusal without a column just shows the message.
    if (!r.Campo.isEmpty() && Editor->isVisible())
        for (DBEdit *e : {Editor->dbCategoria, Editor->dbConta, Editor->dbHistorico})
            if (e->DataField() == r.Campo)
                FocaControle(e);
    // Thrown from the event before posting, this keeps the refused row from being stored.
    throw Abort();
}

void ContabilidadeCliente::SpeedButton23Click(QObject *)
{
    // A category row carries the customer's code, so the customer must be stored before the row is
    // added; if that fails, nothing is inserted.
    if (!SpeedButton23->isEnabled() || !GravaAntesDoFilho(Q_CategoriaSaida))
        return;
    OperaFilho(Q_CategoriaSaida, [this] { Editor->NovoRegistro(Q_CategoriaSaida); });
}

void ContabilidadeCliente::SpeedButton19Click(QObject *)
{
    // Besides the conditions for adding, there must be a current row to change.
    if (!SpeedButton19->isEnabled() || Q_CategoriaSaida->IsEmpty() || !GravaAntesDoFilho(Q_CategoriaSaida))
        return;
    OperaFilho(Q_CategoriaSaida, [this] { Editor->AlteraRegistro(Q_CategoriaSaida); });
}

void ContabilidadeCliente::Sb_ExcluiContaCategoriaClick(QObject *)
{
    if (!Sb_ExcluiContaCategoria->isEnabled() || Q_CategoriaSaida->IsEmpty() || !GravaAntesDoFilho(Q_CategoriaSaida))
        return;
    OperaFilho(Q_CategoriaSaida, [this] { Editor->ExcluiRegistro(Q_CategoriaSaida); });
}
