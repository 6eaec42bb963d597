/*
 * Builds and drives the record window for one warehouse row of a supplier, editing whatever row
 * MainTable stands on. The constructor binds the controls to columns and wires the events, and
 * FormShow then fills in the supplier's name. The search buttons go through Pesquisa, which puts
 * the row into edit state, writes the chosen value and runs the exit routine of that field. The
 * exit routines complete the dependent columns from the database and do nothing unless the row is
 * being edited or inserted. Two more buttons open the CEP and unit-of-measure windows modally.
 */
#include "entities/roles/U_Entidade2_FornecedorArmazemDetalhe.h"

#include "entities/roles/FornecedorSQL.h"

#include "entities/core/EntidadeSQL.h"
#include "entities/core/U_Unidade_Medida.h"

#include "integrations/U_CEP.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include <QLayout>

TF_Entidade2_FornecedorArmazemDetalhe::TF_Entidade2_FornecedorArmazemDetalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("TF_Entidade2_FornecedorArmazemDetalhe"));
    SetCaption(QStringLiteral("Armazém Detalhe"));
    Panel *p = Client();
    dbdtCODIGO_FORNECEDOR = Codigo(p, QStringLiteral("dbdtCODIGO_FORNECEDOR"), QStringLiteral("Código Fornecedor"),
                                   QStringLiteral("CODIGO_FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"));
    bFornecedor = BotaoDePesquisa(dbdtCODIGO_FORNECEDOR);
    dbdtNome = Campo(p, QStringLiteral("dbdtNome"), QStringLiteral("Nome Armazém"), QStringLiteral("NOME"));
    dbdtCEP = new DBEdit(p, QStringLiteral("dbdtCEP"), nullptr, QStringLiteral("CEP"));
    p->AddRow(QStringLiteral("CEP"), Linha(p, {dbdtCEP}));
    bCEP = BotaoDePesquisa(dbdtCEP);
    // The button joins the layout of the edit's parent widget, so it sits in the same row as the
    // edit. That parent must already have a layout here, since layout() gives null for a widget
    // without one.
    bCadRegiao = new SpeedButton(dbdtCEP->parentWidget(), QStringLiteral("bCadRegiao"), QStringLiteral("CEP..."),
                                 QStringLiteral("Cadastrar Cep"));
    dbdtCEP->parentWidget()->layout()->addWidget(bCadRegiao);
    dbdtEndereco = Campo(p, QStringLiteral("dbdtEndereco"), QStringLiteral("Endereço"), QStringLiteral("ENDERECO"));
    dbdtBairro = Campo(p, QStringLiteral("dbdtBairro"), QStringLiteral("Bairro"), QStringLiteral("BAIRRO"));
    dbdtCidade = Campo(p, QStringLiteral("dbdtCidade"), QStringLiteral("Cidade"), QStringLiteral("CIDADE"));
    dbdtEstado = Campo(p, QStringLiteral("dbdtEstado"), QStringLiteral("UF"), QStringLiteral("ESTADO"));
    Campo(p, QStringLiteral("dbdtFone"), QStringLiteral("Fone"), QStringLiteral("FONE"));
    dbdtUnidade = new DBEdit(p, QStringLiteral("dbdtUnidade"), nullptr, QStringLiteral("UNIDADE_MEDIDA"));
    p->AddRow(QStringLiteral("Unidade Medida"), Linha(p, {dbdtUnidade}));
    bUnidade = BotaoDePesquisa(dbdtUnidade);
    bCadUnidade = new SpeedButton(dbdtUnidade->parentWidget(), QStringLiteral("bCadUnidade"), QStringLiteral("Cadastro..."),
                                  QStringLiteral("Cadastrar Unidade de Medida"));
    dbdtUnidade->parentWidget()->layout()->addWidget(bCadUnidade);
    Campo(p, QStringLiteral("dbdtCapacidade"), QStringLiteral("Capacidade de Armazenamento"), QStringLiteral("CAPACIDADE_ARMAZENAMENTO"));
    LimitaTexto(Campo<DBMemo>(p, QStringLiteral("dbmObservacao"), QStringLiteral("Observação"), QStringLiteral("OBSERVACAO")), 1000);

    for (DBEdit *e : {dbdtNome, dbdtEndereco, dbdtBairro, dbdtUnidade})
        e->SetCharCase(EditCharCase::UpperCase);
    // City and state are filled from the CEP by dbdtCEPExit, which writes to the dataset fields,
    // so read-only controls don't hinder it. Without focus they are also skipped when tabbing.
    for (DBEdit *e : {dbdtCidade, dbdtEstado}) {
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // A warehouse always belongs to the window's supplier.
    dbdtCODIGO_FORNECEDOR->setEnabled(false);
    bFornecedor->setEnabled(false);

    dbdtCEP->OnExit = [this](QObject *) { dbdtCEPExit(); };
    bCEP->OnClick = [this](QObject *) { bCEPClick(); };
    bCadRegiao->OnClick = [this](QObject *) { bCadRegiaoClick(); };
    dbdtUnidade->OnExit = [this](QObject *) { dbdtUnidadeExit(); };
    bUnidade->OnClick = [this](QObject *) { bUnidadeClick(); };
    bCadUnidade->OnClick = [this](QObject *) { bCadUnidadeClick(); };
    FirstTabField = dbdtNome;
    resize(620, 480);
}

// Guard for the exit routines and Pesquisa: true only with a table in Edit or Insert state. A null
// MainTable gives false, so callers that return on false may use MainTable afterwards.
bool TF_Entidade2_FornecedorArmazemDetalhe::editando() const
{
    return MainTable && (MainTable->State() == DataSetState::Edit || MainTable->State() == DataSetState::Insert);
}

void TF_Entidade2_FornecedorArmazemDetalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // Groups thousands and keeps three decimals: 1234.5 is shown with its thousands separated and
    // as .500, and zero as 0.000. Only the display changes, not the stored value.
    if (Field *capacidade = MainTable ? MainTable->FindField(QStringLiteral("CAPACIDADE_ARMAZENAMENTO")) : nullptr)
        capacidade->SetDisplayFormat(QStringLiteral("#,##0.000"));
    // Repeated after the base FormShow, so the supplier stays locked whatever that call did to the
    // controls.
    dbdtCODIGO_FORNECEDOR->setEnabled(false);
    bFornecedor->setEnabled(false);
    dbdtCODIGO_FORNECEDORExit();
}

// Reads the supplier's name by its code and puts it into RAZAO_SOCIAL of the row. FormShow calls
// it directly, because the disabled code field is never left by the user. A row that is only being
// browsed keeps its value.
void TF_Entidade2_FornecedorArmazemDetalhe::dbdtCODIGO_FORNECEDORExit()
{
    if (!editando())
        return;
    MainTable->FieldByName(QStringLiteral("RAZAO_SOCIAL"))
        .SetAsString(RetornaValorCampo(QStringLiteral("kavro_mat.fornecedor"), QStringLiteral("razao_social"),
                                       QStringLiteral("codigo_fornecedor"), QString(),
                                       MainTable->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value())
                         .toString());
}

// Shared by the CEP and unit searches: the target column comes from the control's DataField, and
// Saida is the exit routine to run afterwards. A null result leaves the row untouched and doesn't
// start an edit.
void TF_Entidade2_FornecedorArmazemDetalhe::Pesquisa(DBEdit *Campo, const char *Sql, int Resultado, int Padrao, pgStyle Estilo,
                                                     void (TF_Entidade2_FornecedorArmazemDetalhe::*Saida)())
{
    FocaControle(Campo);
    const Variant escolhido = TF_PesquisaGlobal2->Open(QString::fromUtf8(Sql), Resultado, Padrao, 1, Estilo);
    if (escolhido.isNull() || !MainTable)
        return;
    // Must come before the write: it makes the row writable and lets the editando() check inside
    // Saida pass.
    if (!editando())
        MainTable->Edit();
    MainTable->FieldByName(Campo->DataField()).SetAsString(escolhido.toString());
    (this->*Saida)();
}

void TF_Entidade2_FornecedorArmazemDetalhe::bCEPClick()
{
    Pesquisa(dbdtCEP, FornecedorSQL::PesquisaCEP, 1, 3, pgWordSearch, &TF_Entidade2_FornecedorArmazemDetalhe::dbdtCEPExit);
}

// Looks up the row's CEP and copies city, street and state from the first result. When nothing is
// found the three are cleared, so no address of an earlier CEP remains. The district is not
// touched and stays as typed.
void TF_Entidade2_FornecedorArmazemDetalhe::dbdtCEPExit()
{
    if (!editando())
        return;
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(EntidadeSQL::CepCidade));
    q.ParamByName(QStringLiteral("CEP")).SetAsString(MainTable->FieldByName(QStringLiteral("CEP")).AsString());
    q.Open();
    // Each pair is the warehouse column followed by the query column it is taken from, for example
    // ENDERECO from LOGRADOURO.
    const std::pair<const char *, const char *> copias[] = {{"CIDADE", "DESCRICAO"}, {"ENDERECO", "LOGRADOURO"}, {"ESTADO", "UF"}};
    for (const auto &[coluna, origem] : copias) {
        Field &f = MainTable->FieldByName(QLatin1String(coluna));
        if (q.IsEmpty())
            f.Clear();
        else
            f.SetValue(q.FieldByName(QLatin1String(origem)).Value());
    }
}

// Nothing is copied back from this window: a newly registered CEP reaches the address columns only
// when dbdtCEPExit runs again.
void TF_Entidade2_FornecedorArmazemDetalhe::bCadRegiaoClick()
{
    auto *cep = Form::CreateForm<TF_CEP>(this);
    try {
        cep->ShowModal();
    } catch (...) {
        cep->Free();
        throw;
    }
    cep->Free();
}

void TF_Entidade2_FornecedorArmazemDetalhe::bUnidadeClick()
{
    Pesquisa(dbdtUnidade, FornecedorSQL::PesquisaUnidadeMedida, 2, 1, pgSingle, &TF_Entidade2_FornecedorArmazemDetalhe::dbdtUnidadeExit);
}

// Replaces the typed unit with the code read back from the unit table, so the row holds the
// lookup's answer and not the raw text.
void TF_Entidade2_FornecedorArmazemDetalhe::dbdtUnidadeExit()
{
    if (!editando())
        return;
    Field &unidade = MainTable->FieldByName(QStringLiteral("UNIDADE_MEDIDA"));
    // A blank unit is accepted as it is, without a lookup.
    if (unidade.AsString().trimmed().isEmpty())
        return;
    unidade.SetAsString(RetornaValorCampo(QStringLiteral("kavro_mat.unidade_medida"), QStringLiteral("codigo_unidade_medida"),
                                          QStringLiteral("codigo_unidade_medida"), QString(), unidade.AsString())
                            .toString());
}

// The window lives in the global F_Unidade_Medida while it is open. It has no owner, so it is
// released here on both paths, and the pointer is reset so that it can't be left pointing at a
// released window.
void TF_Entidade2_FornecedorArmazemDetalhe::bCadUnidadeClick()
{
    FocaControle(dbdtUnidade);
    F_Unidade_Medida = Form::CreateForm<TF_Unidade_Medida>(nullptr);
    try {
        F_Unidade_Medida->ShowModal();
    } catch (...) {
        F_Unidade_Medida->Free();
        F_Unidade_Medida = nullptr;
        throw;
    }
    F_Unidade_Medida->Free();
    F_Unidade_Medida = nullptr;
}
