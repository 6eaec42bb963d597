/*
 * Edits one employment of a person: company, login, documents, rights, payroll data, and the lists
 * that hang on it. Q_Funcionario holds the row, and AbreQuery opens it first and then the lists,
 * which take the employee's code from it. Rights are laid out from a table, and the Regra methods
 * show, enable or clear the ones that depend on another. Child rows need a stored employee, so
 * their handlers save the row before they act. Saving passes through Q_FuncionarioBeforePost,
 * which refuses by throwing Abort, and is then committed. A dismissed employment can be looked at
 * or readmitted, but not edited.
 */
#include "entities/roles/U_Entidade2_Funcionario.h"

#include "entities/roles/DireitosFuncionario.h"
#include "entities/roles/FolhaFuncionario.h"
#include "entities/roles/FuncionarioSQL.h"
#include "entities/roles/IdentificacaoFolha.h"
#include "entities/roles/LinhaFuncionario.h"
#include "entities/roles/U_Entidade2_Detalhe_Funcionario_Empresa.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QVBoxLayout>

#include <map>
#include <memory>

namespace {

// A mode's group and its label, with the line that holds them.
void mostraLinha(QWidget *grupo, bool visivel)
{
    // Just the direct children are touched; the parent is switched too, so a hidden line leaves no
    // gap. Since the siblings follow along, a group given to this function must share its parent
    // with nothing but its own label.
    for (QWidget *w : grupo->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(visivel);
    grupo->parentWidget()->setVisible(visivel);
}

// The columns of rights are handled as text, so yes and no are strings here. Some rights use other
// values for a marked box; Marcado takes those from the table of rights.
const QString Sim = QStringLiteral("1");
const QString Nao = QStringLiteral("0");

using LinhaFuncionario::Consulta;
using LinhaFuncionario::Grade;

bool editando(const DataSet *q)
{
    return LinhaFuncionario::Editando(*q);
}

Database &banco()
{
    return LinhaFuncionario::Banco();
}

// Reads the entity behind the window, not the employee row. A new row takes its caption from it,
// and the digital files are stored under its code.
Variant daEntidade(const char *coluna)
{
    return LinhaFuncionario::DaEntidade(coluna);
}

} // namespace

// The order of the steps counts: the queries come first because the grids are built on them, and
// LigaRegras comes after MontaPermissoes because it looks up the check boxes that method leaves in
// Marcas.
TF_Entidade2_Funcionario::TF_Entidade2_Funcionario(QWidget *Owner) : TF_Entidade2_Papel(Owner, PapelEntidade::Funcionario)
{
    setObjectName(QStringLiteral("TF_Entidade2_Funcionario"));
    SetCaption(QStringLiteral("Funcionário"));
    Q_Funcionario = DefineConsultaPapel(QStringLiteral("Q_Funcionario"), FuncionarioSQL::Funcionario.c_str(), LinhaFuncionario::TabelaFuncionario());
    // The parameters hold a value from the start; AbreQuery sets them again before it opens the
    // query.
    Q_Funcionario->ParamByName(QStringLiteral("CODIGO_RE")).SetAsInteger(0);
    Q_Funcionario->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsInteger(0);
    Q_Funcionario->ParamByName(QStringLiteral("SEM_LINHA")).SetAsInteger(0);
    // The three handlers cover a row's life here: insert fills the new row, post checks it, and
    // open sets the controls that have no column. The last one uses cbPagamentoOrcamento and
    // Marcas, so the query must not be opened before MontaPermissoes has run.
    Q_Funcionario->AfterInsert += [this](DataSet &) { Q_FuncionarioAfterInsert(); };
    Q_Funcionario->BeforePost += [this](DataSet &) { Q_FuncionarioBeforePost(); };
    Q_Funcionario->AfterOpen += [this](DataSet &) { Q_FuncionarioAfterOpen(); };

    // Builds the queries behind the lists. They get this window as parent, so Qt deletes them with
    // it.
    auto lista = [this](const char *nome, const char *sql) {
        auto *q = new Query(QStringLiteral("Data_Base"), this);
        q->setObjectName(QLatin1String(nome));
        q->SQL.SetText(QString::fromUtf8(sql));
        return q;
    };
    Q_Empresas = lista("Q_Empresas", FuncionarioSQL::EmpresasPermitidas);
    Q_Subordinados = lista("Q_Subordinados", FuncionarioSQL::Subordinados);
    Q_ObjetoCusto = lista("Q_ObjetoCusto", FuncionarioSQL::ObjetosCusto);
    Q_Arquivos = lista("Q_Arquivos", FuncionarioSQL::Arquivos);
    Q_Demissoes = lista("Q_Demissoes", FuncionarioSQL::Demissoes);
    Q_Dependentes = lista("Q_Dependentes", FuncionarioSQL::Dependentes);
    // The mask belongs to the open query's field, so it is set again after every opening.
    Q_Dependentes->AfterOpen += [](DataSet &q) {
        q.FieldByName(QStringLiteral("CPF")).SetEditMask(RetornaConfiguracao(QStringLiteral("mascara_cpf")).toString());
    };

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    TabGeral = PageControl1->AddSheet(QStringLiteral("TabGeral"), QStringLiteral("Geral"));
    TabDocumentos = PageControl1->AddSheet(QStringLiteral("TabDocumentos"), QStringLiteral("Documentos"));
    TabEmpresas = PageControl1->AddSheet(QStringLiteral("TabEmpresas"), QStringLiteral("Empresas Permitidas"));
    TabSubordinados = PageControl1->AddSheet(QStringLiteral("TabSubordinados"), QStringLiteral("Subordinados"));
    TabObjetosCusto = PageControl1->AddSheet(QStringLiteral("TabObjetosCusto"), QStringLiteral("Objetos de Custo"));
    TabPermissoes = PageControl1->AddSheet(QStringLiteral("TabPermissoes"), QStringLiteral("Permissões"));
    TabFolhaPagamento = PageControl1->AddSheet(QStringLiteral("TabFolhaPagamento"), QStringLiteral("Folha Pagamento"));
    TabManutencao = PageControl1->AddSheet(QStringLiteral("TabManutencao"), QStringLiteral("Manutenção Industrial"));
    // Connected after the sheets are added, so adding them does not run PageControl1Change while
    // the controls it uses are still missing.
    PageControl1->OnChange = [this](QObject *s) { PageControl1Change(s); };

    MontaGeral();
    MontaDocumentos();
    MontaListas();
    MontaPermissoes();
    MontaFolha();
    using namespace Construtores;
    DBEdit_CustoHoraNormal = Campo<DBCurrencyEdit>(TabManutencao, QStringLiteral("DBEdit_CustoHoraNormal"),
                                                   QStringLiteral("Custo Hora Normal"), QStringLiteral("CUSTO_HORA_NORMAL"));
    DBEdit_CustoHoraExtra = Campo<DBCurrencyEdit>(TabManutencao, QStringLiteral("DBEdit_CustoHoraExtra"),
                                                  QStringLiteral("Custo Hora Extra"), QStringLiteral("CUSTO_HORA_EXTRA"));
    DBEdit_CustoHoraTerceiro = Campo<DBCurrencyEdit>(TabManutencao, QStringLiteral("DBEdit_CustoHoraTerceiro"),
                                                     QStringLiteral("Custo Hora Terceiro"), QStringLiteral("CUSTO_HORA_TERCEIRO"));
    for (DBCurrencyEdit *e : {DBEdit_CustoHoraNormal, DBEdit_CustoHoraExtra, DBEdit_CustoHoraTerceiro})
        e->DisplayFormat = QStringLiteral(",#0.00");
    LigaRegras();
    FirstTabField = DBEdit_Empresa;
    resize(1120, 700);
    // Makes this window known under the name "Funcionario", the same name it passes on when it
    // opens the window of a dependent. The destructor takes the entry back.
    RegistraListasFuncionario(QStringLiteral("Funcionario"), this);
}

TF_Entidade2_Funcionario::~TF_Entidade2_Funcionario()
{
    // The entry is removed just when it still points to this object. If another window has
    // registered itself under the name in the meantime, its entry stays.
    if (ListasFuncionario(QStringLiteral("Funcionario")) == this)
        RegistraListasFuncionario(QStringLiteral("Funcionario"), nullptr);
}

// --- Layout ---------------------------------------------------------------------------------

void TF_Entidade2_Funcionario::MontaGeral()
{
    using namespace Construtores;
    Panel *g = TabGeral;
    DBEdit_Empresa = Codigo(g, QStringLiteral("DBEdit_Empresa"), QStringLiteral("Empresa"), QStringLiteral("CODIGO_EMPRESA"),
                            QStringLiteral("RAZAO_SOCIAL_EMPRESA"));
    // The look-up's SQL is handed over as a function, called at each click. Here the text is
    // constant; for the cost object and the ledger account below it depends on the row.
    B_Empresa = LigaPesquisa(DBEdit_Empresa, "B_Empresa", [] { return QString::fromUtf8(FuncionarioSQL::PesquisaEmpresa); }, 2, 1,
                             &TF_Entidade2_Funcionario::DBEdit_EmpresaExit);

    DBEdit_Codigo = new DBEdit(g, QStringLiteral("DBEdit_Codigo"), nullptr, QStringLiteral("CODIGO_FUNCIONARIO"));
    DBEdit_RE = new DBEdit(g, QStringLiteral("DBEdit_RE"), nullptr, QStringLiteral("CODIGO_RE"));
    DBRadioGroup_Situacao = new DBRadioGroup(g, QStringLiteral("DBRadioGroup_Situacao"), QStringLiteral("Situação"),
                                             {QStringLiteral("Ativo"), QStringLiteral("Desligado")}, nullptr,
                                             QStringLiteral("SITUACAO"), {QStringLiteral("A"), QStringLiteral("D")});
    DBEdit_Codigo->setMaximumWidth(110);
    DBEdit_RE->setMaximumWidth(110);
    g->AddRow(QStringLiteral("Código"),
              Linha(g, {DBEdit_Codigo, new Label(g, QStringLiteral("lbRE"), QStringLiteral("Número Registro")), DBEdit_RE}));
    g->AddRow(DBRadioGroup_Situacao);

    DBEdit_UserName = new DBEdit(g, QStringLiteral("DBEdit_UserName"), nullptr, QStringLiteral("USERNAME"));
    // Typed in upper case, which is also the form DBEdit_UserNameExit uses to search for the
    // login.
    DBEdit_UserName->SetCharCase(EditCharCase::UpperCase);
    DBEdit_UserName->setMaximumWidth(240);
    g->AddRow(QStringLiteral("\"User name\""), Linha(g, {DBEdit_UserName}));
    B_UserName = LigaPesquisa(DBEdit_UserName, "B_UserName", [] { return QString::fromUtf8(FuncionarioSQL::PesquisaUsuario); }, 1,
                              1, &TF_Entidade2_Funcionario::DBEdit_UserNameExit);

    DBEdit_ObjetoCusto = Codigo(g, QStringLiteral("DBEdit_ObjetoCusto"), QStringLiteral("Objeto de Custo"),
                                QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    // The search text carries the employee's code. It is built at the click, because while the
    // window is being built there is no row and the code would be fixed at 0.
    B_ObjetoCusto = LigaPesquisa(
        DBEdit_ObjetoCusto, "B_ObjetoCusto",
        [this] { return QString::fromUtf8(FuncionarioSQL::PesquisaObjetoCusto).arg(CodigoFuncionario()); }, 2, 1,
        &TF_Entidade2_Funcionario::DBEdit_ObjetoCustoExit);

    DBEdit_Conta = Codigo(g, QStringLiteral("DBEdit_Conta"), QStringLiteral("Conta Contábil"), QStringLiteral("NUMERO_CONTA"),
                          QStringLiteral("DESCRICAO_CONTA"));
    B_Conta = LigaPesquisa(
        DBEdit_Conta, "B_Conta",
        [this] {
            // The company is read at the click, so after a change of company the next search
            // already uses the new one.
            const int empresa = Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).AsInteger();
            return QString::fromUtf8(FuncionarioSQL::PesquisaConta).arg(empresa);
        },
        2, 1, &TF_Entidade2_Funcionario::DBEdit_ContaExit);

    DBEdit_Funcao = Codigo(g, QStringLiteral("DBEdit_Funcao"), QStringLiteral("Função"), QStringLiteral("CODIGO_FUNCAO"),
                           QStringLiteral("DESCRICAO_FUNCAO"));
    B_Funcao = LigaPesquisa(DBEdit_Funcao, "B_Funcao", [] { return QString::fromUtf8(FuncionarioSQL::PesquisaFuncao); }, 2, 1,
                            &TF_Entidade2_Funcionario::DBEdit_FuncaoExit);

    DBEdit_Referencia = new DBEdit(g, QStringLiteral("DBEdit_Referencia"), nullptr, QStringLiteral("REFERENCIA_NUMERICA"));
    DBEdit_Referencia->setMaxLength(6);
    DBEdit_Referencia->setMaximumWidth(110);
    B_ProximaReferencia = new SpeedButton(g, QStringLiteral("B_ProximaReferencia"),
                                          QStringLiteral("Gerar próximo código  Referência Numérica"));
    B_ProximaReferencia->OnClick = [this](QObject *s) { B_ProximaReferenciaClick(s); };
    g->AddRow(QStringLiteral("Referência Numérica"), Linha(g, {DBEdit_Referencia, B_ProximaReferencia}));

    Panel *assinatura = Grupo(g, QStringLiteral("Assinatura"));
    // Bound to the column ASSINATURA, so the signature follows the row by itself. The photo on the
    // documents tab has no column and must be loaded by CarregaFoto.
    DBImage_Assinatura = new DBImage(assinatura, QStringLiteral("DBImage_Assinatura"), nullptr, QStringLiteral("ASSINATURA"));
    DBImage_Assinatura->setToolTip(QStringLiteral("Duplo click para selecionar a assinatura"));
    DBImage_Assinatura->setFixedSize(240, 90);
    DBImage_Assinatura->OnDblClick = [this](QObject *s) { DBImage_AssinaturaDblClick(s); };
    assinatura->AddRow(DBImage_Assinatura);
}

void TF_Entidade2_Funcionario::MontaDocumentos()
{
    using namespace Construtores;
    Panel *d = TabDocumentos;
    auto *rg = new DBEdit(d, QStringLiteral("DBEdit_RG"), nullptr, QStringLiteral("RG_INSCRICAO"));
    rg->SetReadOnly(true);
    DBEdit_OrgaoEmissor = new DBEdit(d, QStringLiteral("DBEdit_OrgaoEmissor"), nullptr, QStringLiteral("ORGAO_EMISSOR_RG"));
    DBEdit_DataEmissaoRG = new DBDateEdit(d, QStringLiteral("DBEdit_DataEmissaoRG"), nullptr, QStringLiteral("DATA_EMISSAO_RG"));
    DBEdit_UFEmissao = new DBEdit(d, QStringLiteral("DBEdit_UFEmissao"), nullptr, QStringLiteral("UF_EMISSAO_RG"));
    DBEdit_UFEmissao->SetCharCase(EditCharCase::UpperCase);
    d->AddRow(QStringLiteral("RG"),
              Linha(d, {rg, new Label(d, QStringLiteral("lbOrgao"), QStringLiteral("Órgão Emissor")), DBEdit_OrgaoEmissor,
                        new Label(d, QStringLiteral("lbEmissaoRG"), QStringLiteral("Emissão")), DBEdit_DataEmissaoRG,
                        new Label(d, QStringLiteral("lbUF"), QStringLiteral("UF")), DBEdit_UFEmissao}));
    // The null handler means that nothing else in the row follows from the state: LigaPesquisa
    // then writes the chosen value and stops there, and leaving the field runs nothing.
    B_UFEmissao = LigaPesquisa(DBEdit_UFEmissao, "B_UFEmissao", [] { return QString::fromUtf8(FuncionarioSQL::PesquisaEstado); }, 2,
                               1, nullptr);
    DBEdit_CNH = new DBEdit(d, QStringLiteral("DBEdit_CNH"), nullptr, QStringLiteral("CNH"));
    DBEdit_ValidadeCNH = new DBDateEdit(d, QStringLiteral("DBEdit_ValidadeCNH"), nullptr, QStringLiteral("DATA_VALIDADE_CNH"));
    d->AddRow(QStringLiteral("CNH"),
              Linha(d, {DBEdit_CNH, new Label(d, QStringLiteral("lbValidadeCNH"), QStringLiteral("Validade")),
                        DBEdit_ValidadeCNH}));
    DBEdit_Pis = Campo(d, QStringLiteral("DBEdit_Pis"), QStringLiteral("Pis/Pasep"), QStringLiteral("NUMERO_PIS"));
    DBEdit_Pis->OnExit = [this](QObject *s) { DBEdit_PisExit(s); };
    DBEdit_Seguradora = Codigo(d, QStringLiteral("DBEdit_Seguradora"), QStringLiteral("Seguradora"),
                               QStringLiteral("ID_SEGURADORA"), QStringLiteral("NOME_SEGURADORA"));
    B_Seguradora = LigaPesquisa(DBEdit_Seguradora, "B_Seguradora",
                                [] { return QString::fromUtf8(FuncionarioSQL::PesquisaSeguradora); }, 1, 2,
                                &TF_Entidade2_Funcionario::DBEdit_SeguradoraExit);
    DBEdit_CodigoSeguro = new DBEdit(d, QStringLiteral("DBEdit_CodigoSeguro"), nullptr, QStringLiteral("CODIGO_SEGURO"));
    DBEdit_VigenciaSeguro =
        new DBDateEdit(d, QStringLiteral("DBEdit_VigenciaSeguro"), nullptr, QStringLiteral("DATA_VIGENCIA_SEGURO"));
    d->AddRow(QStringLiteral("Código Seguro"),
              Linha(d, {DBEdit_CodigoSeguro, new Label(d, QStringLiteral("lbVigencia"), QStringLiteral("Vigência")),
                        DBEdit_VigenciaSeguro}));

    Panel *foto = Grupo(d, QStringLiteral(" Foto "));
    // Built without a column: CarregaFoto fills it when the documents tab is shown and again after
    // another photo was chosen.
    Image_Foto = new DBImage(foto, QStringLiteral("Image_Foto"));
    Image_Foto->setToolTip(QStringLiteral("Duplo click para selecionar a foto"));
    Image_Foto->setFixedSize(150, 180);
    Image_Foto->OnDblClick = [this](QObject *s) { Image_FotoDblClick(s); };
    foto->AddRow(Image_Foto);
}

void TF_Entidade2_Funcionario::MontaListas()
{
    using namespace Construtores;
    QWidget *barraEmpresas = Barra(TabEmpresas);
    B_AdicionaEmpresa = Botao(barraEmpresas, QStringLiteral("B_AdicionaEmpresa"), QStringLiteral("&Adiciona"));
    B_AdicionaEmpresa->OnClick = [this](QObject *s) { B_AdicionaEmpresaClick(s); };
    B_ExcluiEmpresa = Botao(barraEmpresas, QStringLiteral("B_ExcluiEmpresa"), QStringLiteral("&Exclui"));
    B_ExcluiEmpresa->OnClick = [this](QObject *s) { B_ExcluiEmpresaClick(s); };
    DBGrid_Empresas = Grade(TabEmpresas, QStringLiteral("DBGrid_Empresas"), Q_Empresas);
    DBGrid_Empresas->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 70);
    DBGrid_Empresas->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 360);
    DBGrid_Empresas->AddColumn(QStringLiteral("CGC"), QStringLiteral("CNPJ"), 150);

    QWidget *barraSubordinados = Barra(TabSubordinados);
    B_AdicionaSubordinado = Botao(barraSubordinados, QStringLiteral("B_AdicionaSubordinado"), QStringLiteral("&Adiciona"));
    B_AdicionaSubordinado->OnClick = [this](QObject *s) { B_AdicionaSubordinadoClick(s); };
    B_ExcluiSubordinado = Botao(barraSubordinados, QStringLiteral("B_ExcluiSubordinado"), QStringLiteral("&Exclui"));
    B_ExcluiSubordinado->OnClick = [this](QObject *s) { B_ExcluiSubordinadoClick(s); };
    DBGrid_Subordinados = Grade(TabSubordinados, QStringLiteral("DBGrid_Subordinados"), Q_Subordinados);
    DBGrid_Subordinados->AddColumn(QStringLiteral("CODIGO_SUBORDINADO"), QStringLiteral("Código"), 80);
    DBGrid_Subordinados->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 360);
    DBGrid_Subordinados->AddColumn(QStringLiteral("USERNAME"), QStringLiteral("\"User name\""), 150);
    // Each list's menu: "&Adiciona" (Insert), "&Modifica" (not offered), "&Exclui" (Ctrl+Del).
    const auto menu = [this](const char *nome, DBGrid *grade, SpeedButton *adiciona, SpeedButton *exclui) {
        // The entries click the buttons instead of calling the handlers, so button, menu and
        // shortcut share one path and the add handlers' test for a disabled button holds for all
        // three.
        auto *m = new PopupMenu(this, QLatin1String(nome));
        m->Add(QStringLiteral("Adiciona"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
               [adiciona](QObject *) { adiciona->Click(); });
        m->Add(QStringLiteral("Modifica"), QStringLiteral("&Modifica"), QKeySequence(Qt::ALT | Qt::Key_Return))->SetEnabled(false);
        m->Add(QStringLiteral("Exclui"), QStringLiteral("&Exclui"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
               [exclui](QObject *) { exclui->Click(); });
        MenuDaGrade(this, m, grade);
    };
    menu("PopupEmpresas", DBGrid_Empresas, B_AdicionaEmpresa, B_ExcluiEmpresa);
    menu("PopupSubordinados", DBGrid_Subordinados, B_AdicionaSubordinado, B_ExcluiSubordinado);

    QWidget *barra = Barra(TabObjetosCusto);
    B_SelecionarTodos = Botao(barra, QStringLiteral("B_SelecionarTodos"), QStringLiteral("Selecionar Todos"),
                              QStringLiteral("Selecionar Todos"));
    B_DesmarcarTodos = Botao(barra, QStringLiteral("B_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                             QStringLiteral("Desmarcar Todos"));
    B_InverterSelecao = Botao(barra, QStringLiteral("B_InverterSelecao"), QStringLiteral("Inverter Seleção"),
                              QStringLiteral("Inverter Seleção"));
    B_SelecionarTodos->OnClick = [this](QObject *s) { B_SelecionarTodosClick(s); };
    B_DesmarcarTodos->OnClick = [this](QObject *s) { B_DesmarcarTodosClick(s); };
    B_InverterSelecao->OnClick = [this](QObject *s) { B_InverterSelecaoClick(s); };
    DBGrid_ObjetoCusto = Grade(TabObjetosCusto, QStringLiteral("DBGrid_ObjetoCusto"), Q_ObjetoCusto);
    DBGridColumn *marca = DBGrid_ObjetoCusto->AddColumn(QStringLiteral("PERMITIDO"), QString(), 30);
    marca->CheckBox = true;
    DBGrid_ObjetoCusto->AddColumn(QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Código"), 70);
    DBGrid_ObjetoCusto->AddColumn(QStringLiteral("CLASSIFICACAO"), QStringLiteral("Classificação"), 110);
    DBGrid_ObjetoCusto->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 420);
    // A click marks or clears an object just on the check box column; on the other columns it
    // merely moves within the list. The row number goes along because MarcaObjetoCusto looks the
    // row up again after saving.
    DBGrid_ObjetoCusto->OnCellClick = [this, marca](int Linha, DBGridColumn *Coluna) {
        if (Coluna == marca)
            MarcaObjetoCusto(Linha);
    };
}

namespace {

// A sub-tab of "Permissões": its check boxes two to a line, in the table's
// order; a control of its own or a titled box takes a whole line.
class FolhaDireitos
{
public:
    // The widget must exist before its layout, which holds because corpo_ is declared before
    // grade_ and members are initialised in that order. Qt parents own both, so this helper can be
    // destroyed once the sheet is filled.
    explicit FolhaDireitos(Panel *aba) : corpo_(new QWidget(aba)), grade_(new QGridLayout(corpo_))
    {
        grade_->setContentsMargins(0, 0, 0, 0);
        // The empty third column takes the spare width and keeps the two columns of boxes together
        // on the left.
        grade_->setColumnStretch(2, 1);
        aba->AddRow(corpo_);
    }
    QWidget *Corpo() const { return corpo_; }
    void Marca(QWidget *caixa)
    {
        grade_->addWidget(caixa, linha_, coluna_);
        if (++coluna_ == 2)
            proximaLinha();
    }
    // What is left of the sheet's height stays below the last line.
    void Fecha() { grade_->setRowStretch(linha_ + 1, 1); }
    void LinhaInteira(QWidget *w)
    {
        if (coluna_ != 0)
            proximaLinha();
        grade_->addWidget(w, linha_, 0, 1, 3);
        proximaLinha();
    }

private:
    void proximaLinha()
    {
        ++linha_;
        coluna_ = 0;
    }
    QWidget *corpo_;
    QGridLayout *grade_;
    int linha_ = 0;
    int coluna_ = 0;
};

} // namespace

// Lays out the rights from the table DireitosFuncionario: a sub-tab per name in AbasDireitos and a
// control per right. Check boxes are entered in Marcas under their column, where LigaRegras and
// the Regra methods find them. A new right of the check box kind therefore appears by itself,
// while one with another control needs its own branch by column name below.
void TF_Entidade2_Funcionario::MontaPermissoes()
{
    using namespace Construtores;
    PageControlPermissoes = new PageControl(TabPermissoes, QStringLiteral("PageControlPermissoes"));
    TabPermissoes->AddRow(PageControlPermissoes);
    // The helpers live just as long as this method; what they place belongs to the sheets.
    std::map<QString, std::unique_ptr<FolhaDireitos>> folhas;
    TabSheet *folhaPagamento = nullptr;
    for (const QString &aba : AbasDireitos()) {
        // The sheet's object name is its title without blanks after "Tab", so "Folha Pagamento"
        // becomes "TabFolhaPagamento".
        TabSheet *sheet = PageControlPermissoes->AddSheet(QStringLiteral("Tab") + QString(aba).remove(u' '), aba);
        folhas[aba] = std::make_unique<FolhaDireitos>(sheet);
        if (aba == QLatin1String("Folha Pagamento"))
            folhaPagamento = sheet;
    }
    // The sub-tab "Folha Pagamento" is hidden: that right is not changed here.
    PageControlPermissoes->setTabVisible(PageControlPermissoes->indexOf(folhaPagamento), false);

    auto radio = [](QWidget *pai, const char *nome, const QString &titulo, const QStringList &itens, const char *coluna,
                    const QStringList &valores) {
        return new DBRadioGroup(pai, QLatin1String(nome), titulo, itens, nullptr, QLatin1String(coluna), valores);
    };
    // Stored values 0 to 3, paired by position with the texts ItensAprovacaoPedido returns, so the
    // order of those texts carries meaning.
    const QStringList zeroATres{Nao, Sim, QStringLiteral("2"), QStringLiteral("3")};
    const QStringList vistoAprovacao{QStringLiteral("V"), QStringLiteral("A")};
    // Titled boxes by their title. The first right that names a title creates the box in its own
    // sub-tab, and later rights with the same title join it there.
    std::map<QString, Panel *> caixas;
    for (const DireitoFuncionario &d : DireitosFuncionario()) {
        // A right without a sub-tab gets no control in this window.
        if (!d.Aba)
            continue;
        // The name must be one that AbasDireitos lists: for another one the map would create an
        // empty pointer, and the dereference would fail.
        FolhaDireitos &folha = *folhas[QString::fromUtf8(d.Aba)];
        QWidget *corpo = folha.Corpo();
        const QString coluna = QLatin1String(d.Coluna);
        if (d.Controle == ControleDireito::Marca) {
            QWidget *pai = corpo;
            if (d.Caixa) {
                const QString titulo = QString::fromUtf8(d.Caixa);
                if (!caixas.count(titulo)) {
                    auto *caixa = new QGroupBox(titulo, corpo);
                    auto *l = new QVBoxLayout(caixa);
                    caixas[titulo] = new Panel(caixa);
                    l->addWidget(caixas[titulo]);
                    folha.LinhaInteira(caixa);
                }
                pai = caixas[titulo];
            }
            // The stored values come from the table, since a right need not use 1 and 0. Marcado
            // compares with the same table entry, so both sides follow when a value is changed
            // there.
            DBCheckBox *c = Caixa(pai, QStringLiteral("DBCheckBox_") + coluna, QString::fromUtf8(d.Legenda), coluna,
                                  QString::fromUtf8(d.Marcado), QString::fromUtf8(d.Desmarcado));
            if (d.Dica)
                c->setToolTip(QString::fromUtf8(d.Dica));
            Marcas[coluna] = c;
            if (d.Caixa)
                static_cast<Panel *>(pai)->AddRow(c);
            else
                folha.Marca(c);
            // This right gets a second box on the same column. Just the first is entered in
            // Marcas, so the rules would act on that one.
            if (coluna == QLatin1String("VERIFICA_ESTOQUE"))
                folha.Marca(Caixa(corpo, QStringLiteral("DBCheckBox_VERIFICA_ESTOQUE2"), QString::fromUtf8(d.Legenda), coluna));
            continue;
        }
        if (coluna == QLatin1String("APROVACAO_PEDIDO")) {
            // Two groups edit the same column with different texts. AtualizaParametros shows one
            // of them, depending on the company's line of business.
            rgAprovacaoPedido = radio(corpo, "rgAprovacaoPedido", QStringLiteral("Permitir Aprovar Pedidos"),
                                      ItensAprovacaoPedido(QString()), d.Coluna, zeroATres);
            rgAprovacaoPedidoAgri = radio(corpo, "rgAprovacaoPedidoAgri", QStringLiteral("Permitir Aprovar Pedidos"),
                                          ItensAprovacaoPedido(QStringLiteral("AGRI")), d.Coluna, zeroATres);
            folha.LinhaInteira(Linha(corpo, {rgAprovacaoPedido, rgAprovacaoPedidoAgri}));
        } else if (coluna == QLatin1String("MODO_ALTERACAO_COMISSAO")) {
            // Label and group stand in a line of their own, which lets RegraComissao hide the two
            // together through mostraLinha.
            lbAlterarComissao = new Label(corpo, QStringLiteral("lbAlterarComissao"), QStringLiteral("Alterar Comissão"));
            rgModoAlteracaoComissao =
                radio(corpo, "rgModoAlteracaoComissao", QString(),
                      {QStringLiteral("Para Cima"), QStringLiteral("Para Baixo"), QStringLiteral("Ambos")}, d.Coluna,
                      {Nao, Sim, QStringLiteral("2")});
            folha.LinhaInteira(Linha(corpo, {lbAlterarComissao, rgModoAlteracaoComissao}));
        } else if (coluna == QLatin1String("APROVACAO_MODO")) {
            lbModoAprovacao = new Label(corpo, QStringLiteral("lbModoAprovacao"), QStringLiteral("Modo"));
            rgAprovacaoModo = radio(corpo, "rgAprovacaoModo", QString(), {QStringLiteral("Visto"), QStringLiteral("Aprovação")},
                                    d.Coluna, vistoAprovacao);
            folha.LinhaInteira(Linha(corpo, {lbModoAprovacao, rgAprovacaoModo}));
        } else if (coluna == QLatin1String("LIBERACAO_MODO")) {
            lbModoLiberacao = new Label(corpo, QStringLiteral("lbModoLiberacao"), QStringLiteral("Modo"));
            rgLiberacaoModo = radio(corpo, "rgLiberacaoModo", QString(),
                                    {QStringLiteral("Contábil"), QStringLiteral("Estoque"), QStringLiteral("Financeiro"),
                                     QStringLiteral("Fiscal")},
                                    d.Coluna, {QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("I")});
            folha.LinhaInteira(Linha(corpo, {lbModoLiberacao, rgLiberacaoModo}));
        } else if (coluna == QLatin1String("APROVACAO_ORCAMENTO")) {
            // A box without a column of its own: Q_FuncionarioAfterOpen sets it from
            // APROVACAO_ORCAMENTO, and at saving its state is handed to LimpaDireitosDependentes.
            cbPagamentoOrcamento = new CheckBox(corpo, QStringLiteral("cbPagamentoOrcamento"), QStringLiteral("Pagamento Orçamento"));
            cbPagamentoOrcamento->OnClick = [this](QObject *s) { cbPagamentoOrcamentoClick(s); };
            lbModoOrcamento = new Label(corpo, QStringLiteral("lbModoOrcamento"), QStringLiteral("Modo"));
            rgAprovacaoOrcamento = radio(corpo, "rgAprovacaoOrcamento", QString(),
                                         {QStringLiteral("Visto"), QStringLiteral("Aprovação")}, d.Coluna, vistoAprovacao);
            folha.LinhaInteira(Linha(corpo, {cbPagamentoOrcamento, lbModoOrcamento, rgAprovacaoOrcamento}));
        }
    }
    // Comes after the loop, because Fecha places the stretch below the last line used so far;
    // boxes added later would end up beneath the gap.
    for (auto &[aba, folha] : folhas)
        folha->Fecha();
    // The map holds the panel inside the titled box, so its parent is the box itself, which
    // RegraFormaEntrada shows or hides as a whole. The table of rights must therefore keep at
    // least one check box under this title.
    gbFormaEntrada = qobject_cast<QGroupBox *>(caixas[QStringLiteral("Forma de Entrada")]->parentWidget());
}

void TF_Entidade2_Funcionario::MontaFolha()
{
    using namespace Construtores;
    PageControlFolha = new PageControl(TabFolhaPagamento, QStringLiteral("PageControlFolha"));
    TabFolhaPagamento->AddRow(PageControlFolha);
    // The sheets appear in the order of these calls, so moving one also moves its tab.
    MontaIdentificacao();
    MontaAdmissao();
    MontaDependentes();
    MontaCalculo();
    MontaDemissao();
    TabArquivos = PageControlFolha->AddSheet(QStringLiteral("TabArquivos"), QStringLiteral("Arquivos Digitais"));
    QWidget *barra = Barra(TabArquivos);
    B_AdicionaArquivo = Botao(barra, QStringLiteral("B_AdicionaArquivo"), QStringLiteral("&Adiciona"),
                              QStringLiteral("Adiciona Arquivo"));
    B_ExcluiArquivo = Botao(barra, QStringLiteral("B_ExcluiArquivo"), QStringLiteral("&Exclui"), QStringLiteral("Exclui Arquivo"));
    B_AdicionaArquivo->OnClick = [this](QObject *s) { B_AdicionaArquivoClick(s); };
    B_ExcluiArquivo->OnClick = [this](QObject *s) { B_ExcluiArquivoClick(s); };
    DBGrid_Arquivos = Grade(TabArquivos, QStringLiteral("DBGrid_Arquivos"), Q_Arquivos);
    DBGrid_Arquivos->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 420);
    DBGrid_Arquivos->AddColumn(QStringLiteral("TAMANHO"), QStringLiteral("Tamanho"), 110);
    DBGrid_Arquivos->OnCellClick = [this](int, DBGridColumn *) { AbreArquivoDigital(); };
    // Work that a sheet needs is done when it is shown. The files are read from the database at
    // that moment, the FPAS field is unlocked or locked, the trial contract is recomputed, and the
    // calculation sheet gets its percentage field shown or hidden.
    PageControlFolha->OnChange = [this](QObject *) {
        TabSheet *aba = PageControlFolha->ActivePage();
        if (aba == TabArquivos) {
            AbreArquivos();
        } else if (aba == TabIdentificacao) {
            TabIdentificacaoShow();
        } else if (aba == TabAdmissao) {
            MostraAdmissao();
        } else if (aba == TabCalculo) {
            // Only a row being browsed is put into edit: one already in edit or insert must keep
            // its state, and an empty query has nothing to edit.
            if (PodeAlterar() && Q_Funcionario->State() == DataSetState::Browse && !Q_Funcionario->IsEmpty())
                Q_Funcionario->Edit();
            DBCheckBox_InsalubridadeClick(nullptr);
        }
    };
    MontaCopia();
}

void TF_Entidade2_Funcionario::MontaIdentificacao()
{
    using namespace Construtores;
    using IdentificacaoFolha::Pesquisa;
    TabIdentificacao = PageControlFolha->AddSheet(QStringLiteral("TabIdentificacao"), QStringLiteral("Identificação"));
    Panel *p = TabIdentificacao;
    auto linha = [this] { return static_cast<DataSet *>(Q_Funcionario); };
    // Builds a look-up field from the description IdentificacaoFolha holds for the column. The
    // fields appear in the order of the calls, which is why the loops are broken up by the plain
    // fields between them.
    auto pesquisa = [&](const char *coluna) { return IdentificacaoFolha::CampoPesquisa(p, Pesquisa(coluna), linha); };
    for (const char *c : {"ID_TIPO_FOLHA", "ID_SINDICATO", "ID_TIPO_FUNCIONARIO", "ID_CARGO"})
        pesquisa(c);
    // Read-only here: the number is shown beside the post above it and is not typed in this
    // window.
    auto *cbo = new DBEdit(p, QStringLiteral("DBEdit_NumeroCBO"), nullptr, QStringLiteral("NUMERO_CBO"));
    cbo->SetReadOnly(true);
    cbo->setMaximumWidth(110);
    p->AddRow(QStringLiteral("Número CBO"), cbo);
    for (const char *c : {"ID_HORARIO_TRABALHO", "CODIGO_GRAU_INSTRUCAO", "ID_TIPO_PAGAMENTO", "CODIGO_BANCO"})
        pesquisa(c);
    auto texto = [p](const char *nome, const char *coluna, int largura) {
        auto *e = new DBEdit(p, QLatin1String(nome), nullptr, QLatin1String(coluna));
        e->setMaximumWidth(largura);
        return e;
    };
    p->AddRow(QStringLiteral("Agência"),
              Linha(p, {texto("DBEdit_Agencia", "CODIGO_AGENCIA", 110), new Label(p, QStringLiteral("lbDigitoAgencia"), QStringLiteral("Dígito")),
                        texto("DBEdit_DigitoAgencia", "DIGITO_AGENCIA", 40)}));
    p->AddRow(QStringLiteral("Conta Corrente"),
              Linha(p, {texto("DBEdit_ContaBancaria", "CONTA_BANCARIA", 160),
                        new Label(p, QStringLiteral("lbDigitoConta"), QStringLiteral("Dígito")),
                        texto("DBEdit_DigitoConta", "DIGITO_CONTA_BANCARIA", 40)}));
    p->AddRow(new DBRadioGroup(p, QStringLiteral("DBRadioGroup_TipoConta"), QStringLiteral("Tipo Conta"),
                               {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança"), QStringLiteral("Conta Salário")},
                               nullptr, QStringLiteral("TIPO_CONTA"), {QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("S")}));
    for (const char *c : {"CODIGO_VINCULO_EMPREGATICIO", "ID_JORNADA_TRABALHO"})
        pesquisa(c);
    DBEdit_Fpas = pesquisa("CODIGO_FPAS");
    // The button is made together with the field and reached by its object name, which is the
    // field's name plus "_Pesquisa". The search must follow the line above, and a change to that
    // naming has to be repeated here, since TabIdentificacaoShow switches this button.
    B_Fpas = findChild<SpeedButton *>(QStringLiteral("DBEdit_CODIGO_FPAS_Pesquisa"));
    auto *salario = Campo<DBCurrencyEdit>(p, QStringLiteral("DBEdit_Salario"), QStringLiteral("Salário"), QStringLiteral("SALARIO"));
    salario->DisplayFormat = QStringLiteral(",#0.00");
    salario->SetReadOnly(true);
    for (const char *c : {"ID_PLANO_SAUDE", "CODIGO_OCORRENCIA_SEFIP", "ID_CATEGORIA_TRABALHADOR"})
        pesquisa(c);
    // The registration number is edited on the general tab; this second field on the same column
    // is for reading, as is the function further down. Typing in two places would go round the
    // exit handler of the function.
    auto *re = texto("DBEdit_RE_Folha", "CODIGO_RE", 110);
    re->SetReadOnly(true);
    p->AddRow(QStringLiteral("Número Registro"), re);
    Marca(p, QStringLiteral("DBCheckBox_Estagiario"), QStringLiteral("Estagiário"), QStringLiteral("ESTAGIARIO"));
    Codigo(p, QStringLiteral("DBEdit_FuncaoFolha"), QStringLiteral("Função"), QStringLiteral("CODIGO_FUNCAO"),
           QStringLiteral("DESCRICAO_FUNCAO"))
        ->SetReadOnly(true);
}

void TF_Entidade2_Funcionario::MontaDependentes()
{
    using namespace Construtores;
    TabDependentes = PageControlFolha->AddSheet(QStringLiteral("TabDependentes"), QStringLiteral("Dependentes"));
    QWidget *barra = Barra(TabDependentes);
    B_AdicionaDependente = Botao(barra, QStringLiteral("B_AdicionaDependente"), QStringLiteral("&Adiciona"));
    B_ModificaDependente = Botao(barra, QStringLiteral("B_ModificaDependente"), QStringLiteral("&Modifica"));
    B_ExcluiDependente = Botao(barra, QStringLiteral("B_ExcluiDependente"), QStringLiteral("&Exclui"));
    B_AdicionaDependente->OnClick = [this](QObject *s) { B_AdicionaDependenteClick(s); };
    B_ModificaDependente->OnClick = [this](QObject *s) { B_ModificaDependenteClick(s); };
    B_ExcluiDependente->OnClick = [this](QObject *s) { B_ExcluiDependenteClick(s); };
    DBGrid_Dependentes = GradeDependentes(TabDependentes, Q_Dependentes);
    // The double click obeys the state of the button, so it does nothing on an empty list or a row
    // that takes no changes.
    DBGrid_Dependentes->OnDblClick = [this](QObject *s) {
        if (B_ModificaDependente->isEnabled())
            B_ModificaDependenteClick(s);
    };
    // The menu's entries click the buttons, which leaves one handler per action for menu and
    // button.
    Adiciona1->OnClick = [this](QObject *) { B_AdicionaDependente->Click(); };
    Modifica1->OnClick = [this](QObject *) { B_ModificaDependente->Click(); };
    Exclui1->OnClick = [this](QObject *) { B_ExcluiDependente->Click(); };
    MenuDaGrade(this, PopupMenu2, DBGrid_Dependentes);
}

void TF_Entidade2_Funcionario::MontaDemissao()
{
    using namespace Construtores;
    TabDemissao = PageControlFolha->AddSheet(QStringLiteral("TabDemissao"), QStringLiteral("Demissão"));
    Panel *p = TabDemissao;
    // Dismissal data are shown and cannot be typed or focused; this window reads the dismissal
    // date to decide what may be changed, but does not write it.
    auto mostra = [p](const char *nome, const char *rotulo, const char *coluna) {
        auto *e = new DBEdit(p, QLatin1String(nome), nullptr, QLatin1String(coluna));
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        p->AddRow(QString::fromUtf8(rotulo), e);
    };
    mostra("DBEdit_DataDemissao", "Data", "DATA_DEMISSAO");
    mostra("DBEdit_CausaDemissao", "Causa", "CAUSA_DEMISSAO");
    mostra("DBEdit_DataAvisoPrevio", "Data Aviso Prévio", "DATA_AVISO_PREVIO");
    mostra("DBEdit_TipoAviso", "Tipo Aviso", "DESCRICAO_TIPO_AVISO");
    mostra("DBEdit_CagedDemissao", "Caged", "DESCRICAO_CAGEDD");
    B_Readmitir = Botao(Barra(p), QStringLiteral("B_Readmitir"), QStringLiteral("Readmitir Funcionário"));
    B_Readmitir->OnClick = [this](QObject *s) { B_ReadmitirClick(s); };

    Panel *registro = Grupo(p, QStringLiteral("Registro Demissões"));
    QWidget *barra = Barra(registro);
    B_ExibirDetalhes = Botao(barra, QStringLiteral("B_ExibirDetalhes"), QStringLiteral("Exibir Detalhes"));
    B_RetornarPrincipal = Botao(barra, QStringLiteral("B_RetornarPrincipal"), QStringLiteral("&Retornar ao funcionário principal"));
    // Hidden until B_ExibirDetalhesClick has replaced the main row by an earlier employment;
    // B_RetornarPrincipalClick hides it again.
    B_RetornarPrincipal->setVisible(false);
    B_ExibirDetalhes->OnClick = [this](QObject *s) { B_ExibirDetalhesClick(s); };
    B_RetornarPrincipal->OnClick = [this](QObject *s) { B_RetornarPrincipalClick(s); };
    DBGrid_Demissoes = new DBGrid(registro, QStringLiteral("DBGrid_Demissoes"), Q_Demissoes);
    DBGrid_Demissoes->SetReadOnly(true);
    registro->AddRow(DBGrid_Demissoes);
    DBGrid_Demissoes->AddColumn(QStringLiteral("CODIGO_RE"), QStringLiteral("Número Registro"), 110);
    DBGrid_Demissoes->AddColumn(QStringLiteral("DATA_ADMISSAO"), QStringLiteral("Data Admissão"), 110);
    DBGrid_Demissoes->AddColumn(QStringLiteral("DATA_DEMISSAO"), QStringLiteral("Data Demissão"), 110);
}

void TF_Entidade2_Funcionario::MontaCopia()
{
    using namespace Construtores;
    Panel *copia = Grupo(TabFolhaPagamento, QStringLiteral("Copiar os dados do Funcionário"));
    Edit_FuncionarioOrigem = new Edit(copia, QStringLiteral("Edit_FuncionarioOrigem"));
    // Keeps typing to whole numbers from 0 up to 2147483647, the largest signed 32-bit integer.
    Edit_FuncionarioOrigem->setValidator(new QIntValidator(0, 2147483647, Edit_FuncionarioOrigem));
    Edit_FuncionarioOrigem->setMaximumWidth(110);
    lbNomeFuncionarioOrigem = new Label(copia, QStringLiteral("lbNomeFuncionarioOrigem"), QString());
    B_CopiarDados = new SpeedButton(copia, QStringLiteral("B_CopiarDados"), QStringLiteral("Copiar"));
    copia->AddRow(QStringLiteral("Funcionário"), Linha(copia, {Edit_FuncionarioOrigem, lbNomeFuncionarioOrigem, B_CopiarDados}));
    B_FuncionarioOrigem = BotaoDePesquisa(Edit_FuncionarioOrigem);
    B_FuncionarioOrigem->setObjectName(QStringLiteral("B_FuncionarioOrigem"));
    B_FuncionarioOrigem->OnClick = [this](QObject *s) { B_FuncionarioOrigemClick(s); };
    Edit_FuncionarioOrigem->OnExit = [this](QObject *s) { Edit_FuncionarioOrigemExit(s); };
    B_CopiarDados->OnClick = [this](QObject *s) { B_CopiarDadosClick(s); };
}

// Entering the payroll tab shows "Identificação"; a row without an FPAS takes
// its company's.
void TF_Entidade2_Funcionario::TabFolhaPagamentoShow()
{
    // The sheet is chosen first, so the user starts on the identification data whatever sheet was
    // open before.
    PageControlFolha->SetActivePage(TabIdentificacao);
    DataSet &q = *Q_Funcionario;
    // A row being inserted counts as a row even when the query is otherwise empty. An FPAS already
    // stored is left alone, so a code chosen for this employee is not replaced by the company's.
    if (q.Active() && (!q.IsEmpty() || q.State() == DataSetState::Insert) && q.FieldByName(QStringLiteral("CODIGO_FPAS")).IsNull()) {
        const IdentificacaoFolha::FpasEmpresa fpas =
            IdentificacaoFolha::LeFpasEmpresa(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
        // Three things must hold before the row is touched: the company has payroll parameters,
        // they carry an FPAS, and the row takes changes. Merely opening the tab thus leaves a
        // dismissed or view-only row as it is.
        if (fpas.Parametro && !fpas.Codigo.isNull() && PodeAlterar()) {
            if (!editando(Q_Funcionario))
                q.Edit();
            IdentificacaoFolha::CopiaFpas(q, fpas);
        }
    }
    // Called directly, because choosing a sheet that is already the current one triggers no change
    // event.
    TabIdentificacaoShow();
}

// Opens the FPAS field when the company lets it be set per employee and the row takes changes.
// PageControl1Change has to call this a second time, after its general switching of the controls.
void TF_Entidade2_Funcionario::TabIdentificacaoShow()
{
    const Field &empresa = Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    // While the row has no company yet, the rule of the company the user works in applies.
    const Variant codigo = Q_Funcionario->Active() && !empresa.IsNull() ? empresa.Value() : RetornaEmpresa();
    const bool personaliza = IdentificacaoFolha::LeFpasEmpresa(codigo).Personaliza && PodeAlterar();
    DBEdit_Fpas->setEnabled(personaliza);
    B_Fpas->setEnabled(personaliza);
}

void TF_Entidade2_Funcionario::MontaAdmissao()
{
    using namespace Construtores;
    TabAdmissao = PageControlFolha->AddSheet(QStringLiteral("TabAdmissao"), QStringLiteral("Admissão"));
    IdentificacaoFolha::CampoPesquisa(TabAdmissao, IdentificacaoFolha::Pesquisa("ID_CAGED_ADMISSAO"),
                                      [this] { return static_cast<DataSet *>(Q_Funcionario); });
    DBEdit_DataAdmissao = Campo<DBDateEdit>(TabAdmissao, QStringLiteral("DBEdit_DataAdmissao"), QStringLiteral("Data Admissão"),
                                            QStringLiteral("DATA_ADMISSAO"));
    // Remembers the date as it was on entering the field. The exit handler passes it to
    // PreencheExame together with the row, which by then holds the new date.
    DBEdit_DataAdmissao->OnEnter = [this](QObject *) { admissaoAnterior_ = Q_Funcionario->FieldByName(QStringLiteral("DATA_ADMISSAO")).Value(); };
    DBEdit_DataAdmissao->OnExit = [this](QObject *s) { DBEdit_DataAdmissaoExit(s); };

    Panel *experiencia = Grupo(TabAdmissao, QStringLiteral("Contrato Experiência"));
    // The dates of the trial contract come from the calculation and cannot be typed, so they agree
    // with the admission date and the days chosen.
    auto somenteLeitura = [experiencia](const char *nome, const char *coluna) {
        auto *d = new DBDateEdit(experiencia, QLatin1String(nome), nullptr, QLatin1String(coluna));
        d->SetReadOnly(true);
        return d;
    };
    experiencia->AddRow(QStringLiteral("Início"),
                        Linha(experiencia, {somenteLeitura("DBEdit_InicioExperiencia", "DATA_INICIO_EXPERIENCIA"),
                                            new Label(experiencia, QStringLiteral("lbFinalExperiencia"), QStringLiteral("Final")),
                                            somenteLeitura("DBEdit_FinalExperiencia", "DATA_FINAL_EXPERIENCIA")}));
    // The same list serves as shown texts and stored values, so choosing "45" stores 45.
    const QStringList dias = {QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("90")};
    DBComboBox_PrimeiroPeriodo = new DBComboBox(experiencia, QStringLiteral("DBComboBox_PrimeiroPeriodo"), dias, nullptr,
                                                QStringLiteral("DIAS_PRIMEIRO_PERIODO"), dias);
    // Connected after the combo's own write, so the row already holds the choice.
    connect(DBComboBox_PrimeiroPeriodo, &QComboBox::activated, this, [this] { DBComboBox_PrimeiroPeriodoExit(nullptr); });
    experiencia->AddRow(QStringLiteral("Primeiro Período Dias"), DBComboBox_PrimeiroPeriodo);
    DBEdit_DiasProrrogacao = new DBEdit(experiencia, QStringLiteral("DBEdit_DiasProrrogacao"), nullptr, QStringLiteral("DIAS_PRORROGACAO"));
    DBEdit_DiasProrrogacao->OnExit = [this](QObject *s) { DBEdit_DiasProrrogacaoExit(s); };
    experiencia->AddRow(QStringLiteral("Prorrogação Dias"),
                        Linha(experiencia, {DBEdit_DiasProrrogacao,
                                            new Label(experiencia, QStringLiteral("lbInicioProrrogacao"), QStringLiteral("Início")),
                                            somenteLeitura("DBEdit_InicioProrrogacao", "DATA_INICIO_PRORROGACAO"),
                                            new Label(experiencia, QStringLiteral("lbFinalProrrogacao"), QStringLiteral("Final")),
                                            somenteLeitura("DBEdit_FinalProrrogacao", "DATA_FINAL_PRORROGACAO")}));

    DBEdit_SalarioContratual = Campo<DBCurrencyEdit>(TabAdmissao, QStringLiteral("DBEdit_SalarioContratual"),
                                                     QStringLiteral("Salário Contratual"), QStringLiteral("SALARIO_CONTRATUAL"));
    Marca(TabAdmissao, QStringLiteral("DBCheckBox_Aprendiz"), QStringLiteral("Aprendiz"), QStringLiteral("APRENDIZ"));
    Marca(TabAdmissao, QStringLiteral("DBCheckBox_SindicalAdmissao"), QStringLiteral("Contribuiu Sindical Ano Admissão"),
          QStringLiteral("CONTRIBUICAO_SINDICAL_ADMISSAO"));
    Panel *exame = Grupo(TabAdmissao, QStringLiteral("Exame Médico"));
    exame->AddRow(QStringLiteral("Periodicidade"),
                  new DBComboBox(exame, QStringLiteral("DBComboBox_Periodicidade"), {QStringLiteral("6 meses"), QStringLiteral("12 meses")},
                                 nullptr, QStringLiteral("PERIODICIDADE_EXAME"), {QStringLiteral("6"), QStringLiteral("12")}));
    DBEdit_DataUltimoExame = Campo<DBDateEdit>(exame, QStringLiteral("DBEdit_DataUltimoExame"), QStringLiteral("Realizado em"),
                                               QStringLiteral("DATA_ULTIMO_EXAME"));
}

void TF_Entidade2_Funcionario::MontaCalculo()
{
    using namespace Construtores;
    TabCalculo = PageControlFolha->AddSheet(QStringLiteral("TabCalculo"), QStringLiteral("Cálculo"));
    Marca(TabCalculo, QStringLiteral("DBCheckBox_Periculosidade"), QStringLiteral("Possui Adicional Periculosidade"),
          QStringLiteral("POSSUI_ADICIONAL_PERICULOSIDAD"));
    DBCheckBox_Insalubridade = Caixa(TabCalculo, QStringLiteral("DBCheckBox_Insalubridade"), QStringLiteral("Possui Adicional Insalubridade"),
                                     QStringLiteral("POSSUI_ADICIONAL_INSALUBRIDADE"));
    // The label is kept as a member because DBCheckBox_InsalubridadeClick hides it along with the
    // percentage field.
    lbPercentualInsalubridade = new Label(TabCalculo, QStringLiteral("lbPercentualInsalubridade"), QStringLiteral("%"));
    DBEdit_PercentualInsalubridade = new DBCurrencyEdit(TabCalculo, QStringLiteral("DBEdit_PercentualInsalubridade"), nullptr,
                                                        QStringLiteral("PERCENTUAL_INSALUBRIDADE"));
    TabCalculo->AddRow(Linha(TabCalculo, {DBCheckBox_Insalubridade, lbPercentualInsalubridade, DBEdit_PercentualInsalubridade}));
    DBCheckBox_Insalubridade->OnClick = [this](QObject *s) { DBCheckBox_InsalubridadeClick(s); };
    // Label and column of the plain yes or no flags. The column also gives the control its name,
    // so another flag of this kind needs just one more pair.
    const std::pair<const char *, const char *> marcas[] = {
        {"Contribui Previdência", "CONTRIBUI_PREVIDENCIA"},
        {"Contribui Mensalidade Social", "CONTRIBUI_MENSALIDADE"},
        {"Utiliza Vale Transporte", "UTILIZA_VALE_TRANSPORTE"},
        {"Recebe Cesta Básica", "RECEBE_CESTA_BASICA"},
        {"Recebe Adiantamento Salarial", "RECEBE_ADIANTAMENTO_SALARIAL"},
        {"Recebe Hora Extra", "RECEBE_HORA_EXTRA"},
        {"Cartão Ponto Automático", "CARTAO_PONTO_AUTOMATICO"},
        {"Contribui Confederativa", "CONTRIBUI_CONFEDERATIVA"},
        {"Utiliza Vale Refeição", "UTILIZA_VALE_REFEICAO"},
        {"Recebe Gratificação Função", "RECEBE_GRATIFICACAO_FUNCAO"},
        {"Contribui Sindical", "CONTRIBUI_SINDICAL"}};
    for (const auto &[rotulo, coluna] : marcas)
        Marca(TabCalculo, QStringLiteral("DBCheckBox_") + QLatin1String(coluna), QString::fromUtf8(rotulo), QLatin1String(coluna));
}

// Showing "Admissão": the row goes into edit and the trial contract is
// recomputed; the contractual salary can be typed only while it is zero.
void TF_Entidade2_Funcionario::MostraAdmissao()
{
    DataSet &q = *Q_Funcionario;
    if (PodeAlterar() && !q.IsEmpty()) {
        // A row in insert must stay there: just one that is being browsed is put into edit, which
        // the calculation below needs because it writes into the row.
        if (q.State() == DataSetState::Browse)
            q.Edit();
        FolhaFuncionario::CalculaContratoExperiencia(q);
    }
    const bool zero = q.FieldByName(QStringLiteral("SALARIO_CONTRATUAL")).AsFloat() == 0;
    DBEdit_SalarioContratual->setEnabled(zero);
}

// The trial contract and the exam date both follow from the admission date. Outside edit and
// insert nothing is done, so passing through the field of a row that is merely being read leaves
// it unchanged.
void TF_Entidade2_Funcionario::DBEdit_DataAdmissaoExit(QObject *)
{
    DataSet &q = *Q_Funcionario;
    if (q.State() != DataSetState::Edit && q.State() != DataSetState::Insert)
        return;
    FolhaFuncionario::CalculaContratoExperiencia(q);
    FolhaFuncionario::PreencheExame(q, admissaoAnterior_);
}

// Despite its name it runs when a period is chosen, not when the control is left, so the dates
// below change at once.
void TF_Entidade2_Funcionario::DBComboBox_PrimeiroPeriodoExit(QObject *)
{
    DataSet &q = *Q_Funcionario;
    if (q.State() == DataSetState::Edit || q.State() == DataSetState::Insert)
        FolhaFuncionario::CalculaContratoExperiencia(q);
}

// New extension days move the extension alone; the first period does not depend on them and is not
// recalculated.
void TF_Entidade2_Funcionario::DBEdit_DiasProrrogacaoExit(QObject *)
{
    DataSet &q = *Q_Funcionario;
    if (q.State() == DataSetState::Edit || q.State() == DataSetState::Insert)
        FolhaFuncionario::CalculaProrrogacao(q);
}

// Takes the state from the box and changes visibility alone. The stored percentage is kept, so
// ticking the box again brings back the earlier figure.
void TF_Entidade2_Funcionario::DBCheckBox_InsalubridadeClick(QObject *)
{
    const bool possui = DBCheckBox_Insalubridade->Checked();
    lbPercentualInsalubridade->setVisible(possui);
    DBEdit_PercentualInsalubridade->setVisible(possui);
}

// --- Rules between the right boxes --------------------------------------------------------

void TF_Entidade2_Funcionario::LigaRegras()
{
    // The column must already have a box in Marcas, because the entry is used without a test. The
    // rules read the row, so they count on the box having written its column by the time they run.
    auto clique = [this](const char *coluna, std::function<void()> regra) {
        Marcas[QLatin1String(coluna)]->OnClick = [regra = std::move(regra)](QObject *) { regra(); };
    };
    clique("APROVACAO_PAGAMENTO", [this] { RegraModoAprovacao(true); });
    clique("LIBERAR_BLOQUEIOS", [this] { RegraModoLiberacao(true); });
    clique("PERMITE_VISUALIZAR_COMISSAO", [this] { RegraComissao(); });
    // Here the dependent right is cleared whichever way the first box was clicked. Ticking it
    // therefore opens the second box with a 0, to be granted on purpose.
    clique("PERMITE_EXCLUIR_DISTRIB_FIN", [this] { RegraDependente("PERMITE_EXCLUIR_DISTRIB_FIN", "ALTERAR_DISTRIBUICAO", true); });
    clique("PESO_MANUAL", [this] { RegraDependente("PESO_MANUAL", "OBRIGA_NUMERO_CAIXA_RECEPCAO", true); });
    // Checking the batch right only enables the password box.
    clique("PERMITE_ALTERAR_LOTE_IMP_EQTA", [this] {
        // After ticking, Marcado is true and the last argument false, so the password right keeps
        // its value; after unticking the argument is true and the right is set to 0.
        RegraDependente("PERMITE_ALTERAR_LOTE_IMP_EQTA", "SOLICITA_SENHA_ALTERA_LOTE",
                        !Marcado("PERMITE_ALTERAR_LOTE_IMP_EQTA"));
    });
    clique("PERMITE_PESAGEM_DESOSSA_MANUAL", [this] { RegraFormaEntrada(); });
    clique("PERMITE_LIBERAR_PRECO_VENDA", [this] { RegraPrecoVenda(true); });
    clique("AJUSTAR_LIMITE_CLIENTE", [this] { RegraCredito(); });
    // The box writes the column itself; the click only makes sure the row
    // takes it while the window is showing its row.
    clique("VISUALIZAR_PEDIDOS", [this] {
        if (!mostrando_)
            return;
        Define("VISUALIZAR_PEDIDOS", Marcas[QStringLiteral("VISUALIZAR_PEDIDOS")]->Checked() ? Sim : Nao);
    });
}

// Answers from the row, not from the control, and says no while there is no row. A row being
// inserted counts although the query may report itself empty. The comparison uses the value the
// table of rights gives for a marked box, which need not be 1.
bool TF_Entidade2_Funcionario::Marcado(const char *Coluna) const
{
    if (!Q_Funcionario->Active() || (Q_Funcionario->IsEmpty() && Q_Funcionario->State() != DataSetState::Insert))
        return false;
    return Q_Funcionario->FieldByName(QLatin1String(Coluna)).AsString() == QString::fromUtf8(DireitoDaColuna(QLatin1String(Coluna)).Marcado);
}

// The common gate for writing into the row: open query, active entity, a window not limited to
// viewing, no dismissal, and a row that exists or is being inserted. Define and the handlers that
// change data on their own account ask here first.
bool TF_Entidade2_Funcionario::PodeAlterar() const
{
    return Q_Funcionario->Active() && EntidadeAtiva() && !SomenteConsulta && !Demitido() &&
           (!Q_Funcionario->IsEmpty() || Q_Funcionario->State() == DataSetState::Insert);
}

// The boxes may be enabled at all: an active entity, a row not dismissed, not
// a viewing-only window. A rule never enables a box of a read-only window.
bool TF_Entidade2_Funcionario::Habilitavel() const
{
    // Differs from PodeAlterar in not asking for a row: it decides about enabling controls, not
    // about writing.
    return EntidadeAtiva() && !SomenteConsulta && !Demitido();
}

// A rule's value written into the row (put into edit), when the row takes changes.
void TF_Entidade2_Funcionario::Define(const char *Coluna, const QString &Valor)
{
    // An equal value returns early. This matters because some rules also run when a tab is merely
    // shown: without the test each showing would put the row into edit although nothing changed.
    Field &f = Q_Funcionario->FieldByName(QLatin1String(Coluna));
    if (f.AsString() == Valor || !PodeAlterar())
        return;
    if (!editando(Q_Funcionario))
        Q_Funcionario->Edit();
    f.SetAsString(Valor);
}

// Shows the mode as long as the right is marked. "N" is not among the group's values V and A, so
// without a default a freshly granted right would show no choice; a click replaces "N" by "V".
// With Clique false, as on showing the tab, nothing is written.
void TF_Entidade2_Funcionario::RegraModoAprovacao(bool Clique)
{
    const bool marcado = Marcado("APROVACAO_PAGAMENTO");
    mostraLinha(rgAprovacaoModo, marcado);
    if (Clique && marcado && Q_Funcionario->FieldByName(QStringLiteral("APROVACAO_MODO")).AsString() == QLatin1String("N"))
        Define("APROVACAO_MODO", QStringLiteral("V")); // "Visto"
}

// Works like RegraModoAprovacao for the release of blocks: "N" has no item in the group, whose
// values are C, E, F and I, so a click that grants the right starts with "C".
void TF_Entidade2_Funcionario::RegraModoLiberacao(bool Clique)
{
    const bool marcado = Marcado("LIBERAR_BLOQUEIOS");
    mostraLinha(rgLiberacaoModo, marcado);
    if (Clique && marcado && Q_Funcionario->FieldByName(QStringLiteral("LIBERACAO_MODO")).AsString() == QLatin1String("N"))
        Define("LIBERACAO_MODO", QStringLiteral("C")); // "Contábil"
}

// Hides label and group one by one. mostraLinha would hide their whole line, and the check box
// that brings them back stands in it.
void TF_Entidade2_Funcionario::RegraModoOrcamento()
{
    lbModoOrcamento->setVisible(cbPagamentoOrcamento->Checked());
    rgAprovacaoOrcamento->setVisible(cbPagamentoOrcamento->Checked());
}

// The box has no column, so clicking it does not touch the row. The row is put into edit here,
// because GravaSeEditando passes over a row that is being browsed and the change would not be
// stored.
void TF_Entidade2_Funcionario::cbPagamentoOrcamentoClick(QObject *)
{
    if (PodeAlterar() && !editando(Q_Funcionario))
        Q_Funcionario->Edit();
    AtualizaGrava();
    RegraModoOrcamento();
}

// Without the right to see commissions the mode goes back to "2", the neutral choice. This also
// happens on showing the tab, where Define leaves a row alone that already holds the value or
// takes no changes.
void TF_Entidade2_Funcionario::RegraComissao()
{
    const bool marcado = Marcado("PERMITE_VISUALIZAR_COMISSAO");
    mostraLinha(rgModoAlteracaoComissao, marcado);
    if (!marcado)
        Define("MODO_ALTERACAO_COMISSAO", QStringLiteral("2")); // "Ambos"
}

// A box that only counts with another: enabled with it; Desmarca (a click on
// the other) also clears it.
void TF_Entidade2_Funcionario::RegraDependente(const char *Mestre, const char *Dependente, bool Desmarca)
{
    const bool marcado = Marcado(Mestre);
    if (Desmarca)
        Define(Dependente, Nao);
    // Enabling needs both the first right and a window that allows changes, so the rule cannot
    // open a box on a dismissed or view-only row.
    Marcas[QLatin1String(Dependente)]->setEnabled(marcado && Habilitavel());
}

// Changes visibility only; the rights inside the box keep their stored values here.
void TF_Entidade2_Funcionario::RegraFormaEntrada()
{
    gbFormaEntrada->setVisible(Marcado("PERMITE_PESAGEM_DESOSSA_MANUAL"));
}

// The dependent right follows in two steps: its box is enabled or disabled on each call, while its
// value is cleared just after a click that took the first right away. Showing the window therefore
// writes nothing.
void TF_Entidade2_Funcionario::RegraPrecoVenda(bool Clique)
{
    const bool marcado = Marcado("PERMITE_LIBERAR_PRECO_VENDA");
    Marcas[QStringLiteral("PERMITE_PREC_FORA_FX_LIBERACAO")]->setEnabled(marcado && Habilitavel());
    if (Clique && !marcado && editando(Q_Funcionario))
        Define("PERMITE_PREC_FORA_FX_LIBERACAO", Nao);
}

// Unlike RegraPrecoVenda this also clears the dependent right when the window is shown, if the row
// takes changes: a stored right for frozen limits without the general one is put to 0 then.
void TF_Entidade2_Funcionario::RegraCredito()
{
    const bool marcado = Marcado("AJUSTAR_LIMITE_CLIENTE");
    if (!marcado)
        Define("PERM_AJUSTAR_LIMITE_CONGELADO", Nao);
    Marcas[QStringLiteral("PERM_AJUSTAR_LIMITE_CONGELADO")]->setEnabled(marcado && Habilitavel());
}

// --- Opening --------------------------------------------------------------------------------

void TF_Entidade2_Funcionario::FormCreate(QObject *Sender)
{
    TF_Entidade2_Papel::FormCreate(Sender);
    PageControl1->SetActivePage(TabGeral);
    AbreQuery(IdEntidade(), 0, 0);
}

// Opens the employment asked for and then its lists. The lists come after it because they are
// filled by CodigoFuncionario, which reads the row just opened. The digital files are not among
// them; their sheet reads them when shown. The parameters stay set afterwards, which
// B_CopiarDadosClick uses to reopen the same row.
void TF_Entidade2_Funcionario::AbreQuery(double id_entidade, double codigo_re, double codigo_empresa)
{
    Q_Funcionario->Close();
    Q_Funcionario->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsFloat(id_entidade);
    Q_Funcionario->ParamByName(QStringLiteral("CODIGO_RE")).SetAsFloat(codigo_re);
    Q_Funcionario->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(codigo_empresa);
    // Put back to 0, since AbreSemLinha leaves the parameter at 1 and the next normal opening
    // would otherwise inherit it.
    Q_Funcionario->ParamByName(QStringLiteral("SEM_LINHA")).SetAsInteger(0);
    Q_Funcionario->Open();
    AtualizaGridEmpresa(0);
    AtualizaGridDependente(0);
    AtualizaGridSubordinados(0);
    AtualizaGridObjCusto(0);
    AtualizaGridDemissoes();
}

// Opens the query with SEM_LINHA set to 1. AbreQuery runs first to set the entity and the other
// parameters; the lists must then be opened a second time, because they were filled for the row of
// that first opening.
void TF_Entidade2_Funcionario::AbreSemLinha(double id_entidade)
{
    AbreQuery(id_entidade, 0, 0);
    Q_Funcionario->Close();
    Q_Funcionario->ParamByName(QStringLiteral("SEM_LINHA")).SetAsInteger(1);
    Q_Funcionario->Open();
    AtualizaGridEmpresa(0);
    AtualizaGridDependente(0);
    AtualizaGridSubordinados(0);
    AtualizaGridObjCusto(0);
    AtualizaGridDemissoes();
}

// Gives 0 when there is no row or its code is null. Callers use 0 as the sign that no employee
// exists yet, and the lists are then searched for code 0.
int TF_Entidade2_Funcionario::CodigoFuncionario() const
{
    const Field &f = Q_Funcionario->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    return Q_Funcionario->Active() && !f.IsNull() ? f.AsInteger() : 0;
}

namespace {

// Reopens a list for an employee and returns to the row with the key CSeq. When no row has that
// key the last one becomes current, so callers that want no particular row pass 0.
void reabre(Query *q, int codigo, const char *chave, int CSeq)
{
    q->Close();
    q->ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(codigo);
    q->Open();
    if (!q->Locate(QLatin1String(chave), Variant(CSeq)))
        q->Last();
}

} // namespace

void TF_Entidade2_Funcionario::AtualizaGridEmpresa(int CSeq)
{
    reabre(Q_Empresas, CodigoFuncionario(), "SEQUENCIAL_FUNCIONARIO_EMPRESA", CSeq);
    // The list may have become empty or got its first row, so its buttons are judged anew after
    // each reopening.
    HabilitaExclusoes();
}

void TF_Entidade2_Funcionario::AtualizaGridDependente(int CSeq)
{
    reabre(Q_Dependentes, CodigoFuncionario(), "ID_DEPENDENTE", CSeq);
    HabilitaExclusoes();
}

void TF_Entidade2_Funcionario::AtualizaGridSubordinados(int CSeq)
{
    reabre(Q_Subordinados, CodigoFuncionario(), "SEQUENCIAL_SUBORDINADO", CSeq);
    HabilitaExclusoes();
}

// "&Exclui" of a list acts on a row of it, while the employee is not dismissed;
// a subordinate only of an active entity.
void TF_Entidade2_Funcionario::HabilitaExclusoes()
{
    // Leaves early on a dismissed row, where AtualizaComponente(false) has already disabled the
    // buttons; nothing below may enable them again.
    if (Demitido())
        return;
    const bool alteravel = EntidadeAtiva() && !SomenteConsulta;
    B_ExcluiEmpresa->setEnabled(alteravel && Q_Empresas->Active() && !Q_Empresas->IsEmpty());
    B_ExcluiSubordinado->setEnabled(alteravel && Q_Subordinados->Active() && !Q_Subordinados->IsEmpty());
    const bool dependentes = alteravel && Q_Dependentes->Active() && !Q_Dependentes->IsEmpty();
    B_ModificaDependente->setEnabled(dependentes);
    B_ExcluiDependente->setEnabled(dependentes);
}

// This list has no button of its own to delete a row, so it needs no call to HabilitaExclusoes.
void TF_Entidade2_Funcionario::AtualizaGridObjCusto(int CSeq)
{
    reabre(Q_ObjetoCusto, CodigoFuncionario(), "CODIGO_OBJETO_CUSTO", CSeq);
}

// Lists the dismissals that go with the row shown. Entity and dismissal date come from the row if
// there is one, otherwise from the window's entity with no date. The values are taken from the
// row, so this has to run after Q_Funcionario was opened.
void TF_Entidade2_Funcionario::AtualizaGridDemissoes()
{
    Q_Demissoes->Close();
    const bool linha = Q_Funcionario->Active() && !Q_Funcionario->IsEmpty();
    const Variant entidade = linha ? Q_Funcionario->FieldByName(QStringLiteral("ID_ENTIDADE")).Value() : Variant(IdEntidade());
    const Variant demissao = linha ? Q_Funcionario->FieldByName(QStringLiteral("DATA_DEMISSAO")).Value() : Variant();
    Q_Demissoes->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(entidade);
    // A row without a dismissal sends date 0 instead of null, so the query's comparison has a
    // value to work with.
    Q_Demissoes->ParamByName(QStringLiteral("DATA_DEMISSAO")).SetAsDateTime(demissao.isNull() ? ::DateTime(0) : demissao.toDateTime());
    Q_Demissoes->Open();
    HabilitaDemissao();
}

// Sets the three buttons of the dismissal sheet from the current state. AtualizaComponente and
// PageControl1Change call it at their end, since they switch whole groups of controls without
// regard to these conditions.
void TF_Entidade2_Funcionario::HabilitaDemissao()
{
    B_ExibirDetalhes->setEnabled(Q_Demissoes->Active() && !Q_Demissoes->IsEmpty());
    B_Readmitir->setEnabled(Demitido() && EntidadeAtiva() && !SomenteConsulta);
    B_RetornarPrincipal->setEnabled(exibindoDemissao_);
}

bool TF_Entidade2_Funcionario::ExibindoDemissao() const
{
    return exibindoDemissao_;
}

void TF_Entidade2_Funcionario::AbreArquivos()
{
    Q_Arquivos->Close();
    // The key is the entity's code, not the employee code of the row. B_AdicionaArquivoClick
    // stores files under the same value, and the two must stay alike for a new file to appear in
    // the list.
    Q_Arquivos->ParamByName(QStringLiteral("ID_FUNCIONARIO")).SetValue(daEntidade("CODIGO_ENTIDADE"));
    Q_Arquivos->Open();
}

// Sets what an opened row does not bring along by itself. The admission date as stored is kept for
// PreencheExame, and the budget payment box, which has no column, is derived from
// APROVACAO_ORCAMENTO. An empty result clears both, so nothing of the row before remains.
void TF_Entidade2_Funcionario::Q_FuncionarioAfterOpen()
{
    admissaoAnterior_ = Q_Funcionario->IsEmpty() ? Variant() : Q_Funcionario->FieldByName(QStringLiteral("DATA_ADMISSAO")).Value();
    cbPagamentoOrcamento->SetChecked(
        !Q_Funcionario->IsEmpty() && PagamentoOrcamentoMarcado(Q_Funcionario->FieldByName(QStringLiteral("APROVACAO_ORCAMENTO")).Value()));
    RegraDependente("PERMITE_ALTERAR_LOTE_IMP_EQTA", "SOLICITA_SENHA_ALTERA_LOTE", false);
}

// The dismissal date decides, not the column SITUACAO: a row set to "Desligado" without a date
// still takes changes.
bool TF_Entidade2_Funcionario::Demitido() const
{
    return Q_Funcionario->Active() && !Q_Funcionario->IsEmpty() &&
           !Q_Funcionario->FieldByName(QStringLiteral("DATA_DEMISSAO")).IsNull();
}

// An earlier employment opened from the list of dismissals takes no changes either, whatever its
// own date says.
bool TF_Entidade2_Funcionario::AceitaAlteracoes() const
{
    return !Demitido() && !ExibindoDemissao();
}

// Prepares the window for the row, from the general to the particular. AtualizaParametros enables
// the controls broadly, the rules then narrow down the dependent rights, HabilitaPorEntidade
// applies the entity's state, and a dismissed row is closed once more after that. The company
// field comes last because its condition is stricter than that of the other fields.
void TF_Entidade2_Funcionario::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    // Stays false until the end, so the click handler of VISUALIZAR_PEDIDOS does not write while
    // the boxes are being set up.
    mostrando_ = false;
    // Either the role or the fixed user name makes an administrator of rights. The result opens
    // the permissions tab, frees the login field and is asked again when the row is saved.
    administrador_ = VerificaPapelUsuario(QStringLiteral("KAVRO_ADMIN")) ||
                     RetornaUsuario().toUpper() == QLatin1String("KAVRO");
    PageControl1->setTabVisible(PageControl1->indexOf(TabPermissoes), administrador_);
    // The tab's visibility is more than layout: Q_FuncionarioBeforePost takes it as the sign that
    // payroll is in use when it checks a driver's data.
    PageControl1->setTabVisible(PageControl1->indexOf(TabFolhaPagamento),
                                RetornaConfiguracao(QStringLiteral("utiliza_folha_pagamento")).toInt() == 1);
    PageControl1->SetActivePage(TabGeral);
    AtualizaParametros();
    RegraDependente("PERMITE_EXCLUIR_DISTRIB_FIN", "ALTERAR_DISTRIBUICAO", false);
    RegraDependente("PESO_MANUAL", "OBRIGA_NUMERO_CAIXA_RECEPCAO", false);

    const bool novo = Q_Funcionario->IsEmpty() || Q_Funcionario->State() == DataSetState::Insert;
    if (novo) {
        DBEdit_Empresa->setFocus(Qt::OtherFocusReason);
    } else {
        // A stored row goes straight into edit, so the user can type at once. A dismissed one, an
        // inactive entity or a view-only window keeps it in browse.
        if (Q_Funcionario->State() == DataSetState::Browse && !Demitido() && EntidadeAtiva() && !SomenteConsulta)
            Q_Funcionario->Edit();
        // The company of a stored row cannot be changed, so the focus goes to the first field that
        // can.
        DBEdit_ObjetoCusto->setFocus(Qt::OtherFocusReason);
    }
    RegraFormaEntrada();
    RegraDependente("PERMITE_ALTERAR_LOTE_IMP_EQTA", "SOLICITA_SENHA_ALTERA_LOTE", false);
    RegraPrecoVenda(false);
    HabilitaPorEntidade();
    // Repeated here because HabilitaPorEntidade goes by the entity and the window and may have
    // enabled controls of a dismissed employee.
    if (Demitido())
        AtualizaComponente(false);
    // The company of a stored row is fixed.
    for (QWidget *w : {static_cast<QWidget *>(DBEdit_Empresa), static_cast<QWidget *>(B_Empresa)})
        w->setEnabled(novo && EntidadeAtiva() && !SomenteConsulta);
    // The caption of this right depends on the company's export layout. Without one the box keeps
    // the caption from the table of rights.
    const Variant layout = [] {
        Consulta q(FuncionarioSQL::LayoutExportacao);
        q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
        q.Open();
        return q.IsEmpty() ? Variant() : q.FieldByName(QStringLiteral("LAYOUT")).Value();
    }();
    if (!layout.isNull())
        Marcas[QStringLiteral("PERMITE_ALTERAR_ROM_INTEGRADO")]->setText(LegendaRomaneioIntegrado(layout));
    RegraCredito();
    mostrando_ = true;
}

void TF_Entidade2_Funcionario::AtualizaParametros()
{
    PageControl1->SetActivePage(TabGeral);
    const bool inserindo = Q_Funcionario->State() == DataSetState::Insert;
    // A row being inserted is named from the entity, a stored one from its own columns.
    const QString codigo = inserindo ? daEntidade("CODIGO_ENTIDADE").toString()
                                     : Q_Funcionario->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsString();
    const QString nome = inserindo ? daEntidade("NOME").toString() : Q_Funcionario->FieldByName(QStringLiteral("NOME")).AsString();
    if (inserindo || !Q_Funcionario->IsEmpty())
        SetCaption(QStringLiteral("Funcionário: %1 - %2").arg(codigo, nome));
    // Compares the lists of choices, not the names of the lines of business, so every line that
    // has the same choices as "AGRI" gets the second group.
    const bool agri = ItensAprovacaoPedido(RetornaRamoAtividade(RetornaEmpresa().toDouble())) ==
                      ItensAprovacaoPedido(QStringLiteral("AGRI"));
    rgAprovacaoPedidoAgri->setVisible(agri);
    rgAprovacaoPedido->setVisible(!agri);
    if (!Demitido()) {
        AtualizaComponente(true);
        AtualizaGrava();
    } else {
        AtualizaComponente(false);
        // Closing the window must stay possible when everything else has been disabled.
        B_Sair->SetEnabled(true);
    }
}

// Switches the input controls by class name and leaves the rest alone, so tabs and most grids can
// still be used to look at a closed row. The name must match exactly: a new kind of control, or a
// subclass with its own meta-object, has to be added to the list to be covered.
void TF_Entidade2_Funcionario::AtualizaComponente(bool ativa)
{
    static const QStringList classes = {QStringLiteral("DBEdit"),         QStringLiteral("DBRadioGroup"),
                                        QStringLiteral("SpeedButton"),    QStringLiteral("DBCheckBox"),
                                        QStringLiteral("DBDateEdit"),     QStringLiteral("DBComboBox"),
                                        QStringLiteral("DBLookupComboBox"), QStringLiteral("DBCurrencyEdit")};
    for (QWidget *w : Client()->findChildren<QWidget *>()) {
        if (!classes.contains(QLatin1String(w->metaObject()->className())))
            continue;
        w->setEnabled(ativa);
    }
    // Not in the list of classes, but a click in this grid grants or withdraws an object, so it is
    // switched separately.
    DBGrid_ObjetoCusto->setEnabled(ativa);
    // Enabling everything also enables the login's search button, so the user's own limits must be
    // applied again afterwards.
    if (ativa)
        AplicaDireitoUsuario();
    HabilitaDemissao();
}

// The broad switching comes first and the exceptions after it; in another order HabilitaJanela
// could undo them.
void TF_Entidade2_Funcionario::HabilitaPorEntidade()
{
    HabilitaJanela();
    DBGrid_ObjetoCusto->setEnabled(EntidadeAtiva() && !SomenteConsulta);
    // The code is given when the row is inserted and is the key of the lists, so it cannot be
    // typed over.
    DBEdit_Codigo->SetReadOnly(true);
    AplicaDireitoUsuario();
    HabilitaExclusoes();
}

void TF_Entidade2_Funcionario::AplicaDireitoUsuario()
{
    // Linking a login to a row lends it the row's rights: only those who
    // grant rights may do it.
    if (!administrador_) {
        // Q_FuncionarioBeforePost tests the same rule once more, so a login that reaches the row
        // by another way than this field is refused as well.
        DBEdit_UserName->SetReadOnly(true);
        B_UserName->setEnabled(false);
    }
}

// Does a tab's own work first and then sets the controls anew, as the general switching knows
// nothing of the exceptions. Code field, login, list buttons, FPAS and dismissal buttons each have
// a rule of their own and are put right after it.
void TF_Entidade2_Funcionario::PageControl1Change(QObject *)
{
    TabSheet *aba = PageControl1->ActivePage();
    if (aba == TabPermissoes) {
        PageControlPermissoes->setCurrentIndex(0);
        // With the argument false the mode lines are shown or hidden and no default is written,
        // since the user has merely opened the tab.
        RegraModoAprovacao(false);
        RegraModoLiberacao(false);
        RegraModoOrcamento();
        RegraComissao();
    } else if (aba == TabFolhaPagamento) {
        TabFolhaPagamentoShow();
    } else if (aba == TabDocumentos) {
        CarregaFoto();
    }
    const bool ativa = EntidadeAtiva() && !SomenteConsulta;
    HabilitaControles(Client(), ativa);
    DBGrid_ObjetoCusto->setEnabled(ativa);
    if (!ativa)
        B_Sair->SetEnabled(true);
    DBEdit_Codigo->SetReadOnly(true);
    AplicaDireitoUsuario();
    HabilitaExclusoes();
    // TabFolhaPagamentoShow has already done this above, but HabilitaControles ran in between and
    // may have opened the FPAS field for a company that does not allow it.
    if (aba == TabFolhaPagamento)
        TabIdentificacaoShow();
    HabilitaDemissao();
}

// --- A new row ------------------------------------------------------------------------------

void TF_Entidade2_Funcionario::Q_FuncionarioAfterInsert()
{
    DataSet &q = *Q_Funcionario;
    SetCaption(QStringLiteral("Funcionário: %1 - %2").arg(daEntidade("CODIGO_ENTIDADE").toString(), daEntidade("NOME").toString()));
    // Fills the new row from the entity and returns its employee code, which the registration
    // number below may be taken from.
    const Variant codigo = LinhaFuncionario::NovaLinha(q, LinhaFuncionario::Entidade(), QStringLiteral("PR"), true);
    admissaoAnterior_ = Variant();
    // The company is not chosen yet, so null is passed. Where numbers run per company,
    // DBEdit_EmpresaExit replaces this one as soon as the company is known.
    q.FieldByName(QStringLiteral("CODIGO_RE")).SetValue(NumeroRegistro(codigo.toInt64(), Variant()));
}

// The setting CODIGO_RE_FUNCIONARIO chooses the numbering. "E" reuses the employee code, so code
// 1500 gets number 1500. "R" asks for the next number, within the company if one is given. With
// another setting, an empty one included, the number comes from a database sequence.
Variant TF_Entidade2_Funcionario::NumeroRegistro(std::int64_t Codigo, const Variant &Empresa)
{
    const QString numeracao = RetornaConfiguracao(QStringLiteral("CODIGO_RE_FUNCIONARIO")).toString().trimmed();
    if (numeracao == QLatin1String("E"))
        return Variant(Codigo);
    if (numeracao == QLatin1String("R")) {
        Consulta proximo(Empresa.isNull() ? FuncionarioSQL::ProximoRE : FuncionarioSQL::ProximoREEmpresa);
        if (!Empresa.isNull())
            proximo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(Empresa);
        proximo.Open();
        return proximo.FieldByName(QStringLiteral("PROXIMO")).Value();
    }
    return Variant(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_RH.SQ_CODIGO_RE"))));
}

// Gives 0 unless the window with the person's companies exists and is visible, so a hidden one
// does not decide which employment is opened.
double TF_Entidade2_Funcionario::EmpresaDaListaDeEmpresas() const
{
    const auto *lista = F_Entidade2_Detalhe_Funcionario_Empresa;
    return lista && lista->isVisible() ? lista->EmpresaAtual() : 0;
}

void TF_Entidade2_Funcionario::CopiaEntidade()
{
    Q_Funcionario->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(Entidade.ID);
    Q_Funcionario->FieldByName(QStringLiteral("NOME")).SetAsString(Entidade.Nome);
}

// --- Field exits ----------------------------------------------------------------------------

void TF_Entidade2_Funcionario::DBEdit_EmpresaExit(QObject *)
{
    // Fills what depends on the company: its name, under numbering "R" the registration number,
    // and the FPAS. Nothing is done outside edit and insert or without a company.
    if (!editando(Q_Funcionario))
        return;
    const Field &empresa = Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    if (empresa.IsNull())
        return;
    Q_Funcionario->FieldByName(QStringLiteral("RAZAO_SOCIAL_EMPRESA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.Empresa"), QStringLiteral("RAZAO_SOCIAL"),
                                    QStringLiteral("CODIGO_EMPRESA"), QString(), empresa.Value()));
    // OldValue is the company as stored. Without this test, just passing through the field of a
    // stored row would give the employee a new registration number.
    const bool outraEmpresa = Q_Funcionario->State() == DataSetState::Insert || empresa.Value() != empresa.OldValue();
    if (outraEmpresa && RetornaConfiguracao(QStringLiteral("CODIGO_RE_FUNCIONARIO")).toString().trimmed() == QLatin1String("R"))
        CalculaREDaEmpresa();
    // The company's FPAS (none without its payroll parameters).
    IdentificacaoFolha::CopiaFpas(*Q_Funcionario, IdentificacaoFolha::LeFpasEmpresa(empresa.Value()));
}

// The number is a proposal: another session may take it before this row is saved, which is why
// Q_FuncionarioBeforePost looks for a duplicate again.
void TF_Entidade2_Funcionario::CalculaREDaEmpresa()
{
    Consulta proximo(FuncionarioSQL::ProximoREEmpresa);
    proximo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    proximo.Open();
    Q_Funcionario->FieldByName(QStringLiteral("CODIGO_RE")).SetValue(proximo.FieldByName(QStringLiteral("PROXIMO")).Value());
}

// Checks the text in the field, trimmed and in upper case, against the database users. An empty
// login is accepted. Recusa throws Abort, so an unknown one stops the action that was leaving the
// field.
void TF_Entidade2_Funcionario::DBEdit_UserNameExit(QObject *)
{
    const QString usuario = DBEdit_UserName->text().trimmed();
    if (usuario.isEmpty())
        return;
    Consulta q(FuncionarioSQL::UsuarioExiste);
    q.ParamByName(QStringLiteral("USERNAME")).SetAsString(usuario.toUpper());
    q.Open();
    if (q.FieldByName(QStringLiteral("QTDE")).AsInteger() == 0)
        Recusa(QStringLiteral("Este usuário não está criado no banco de dados, verifique!"), DBEdit_UserName, MsgDlgType::Warning);
}

void TF_Entidade2_Funcionario::DBEdit_PisExit(QObject *)
{
    if (!LinhaFuncionario::PisValido(DBEdit_Pis->text())) {
        // Reported, not blocking: the number may still be saved.
        Dialogs::MessageDlg(QStringLiteral("Número do PIS/PASEP Inválido!"), MsgDlgType::Error, mbOK);
        FocaControle(DBEdit_Pis);
    }
}

// Fills the description and then refuses an inactive object. An empty code clears the description
// and ends there, so no text of the object chosen before remains.
void TF_Entidade2_Funcionario::DBEdit_ObjetoCustoExit(QObject *)
{
    if (!editando(Q_Funcionario))
        return;
    const Field &codigo = Q_Funcionario->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"));
    Field &descricao = Q_Funcionario->FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO"));
    if (codigo.IsNull()) {
        descricao.Clear();
        return;
    }
    descricao.SetValue(RetornaValorCampo(QStringLiteral("KAVRO_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("CODIGO_OBJETO_CUSTO"), QString(), codigo.Value()));
    const Variant ativo = RetornaValorCampo(QStringLiteral("KAVRO_GER.OBJETO_CUSTO"), QStringLiteral("ATIVO"),
                                            QStringLiteral("CODIGO_OBJETO_CUSTO"), QString(), codigo.Value());
    // Just a stored 0 refuses the object; the message comes first because Abort itself shows none.
    if (!ativo.isNull() && ativo.toInt() == 0) {
        Dialogs::MessageDlg(QStringLiteral("Objeto de Custo não esta Ativo!!"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
}

// Fills the description alone. The key CONTA_CONTABIL is derived from the number when the row is
// saved, where it is also checked that the account may be used.
void TF_Entidade2_Funcionario::DBEdit_ContaExit(QObject *)
{
    if (!editando(Q_Funcionario))
        return;
    Q_Funcionario->FieldByName(QStringLiteral("DESCRICAO_CONTA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.CONTA_CONTABIL"), QStringLiteral("DESCRICAO"), QStringLiteral("CONTA"),
                                    QString(), Q_Funcionario->FieldByName(QStringLiteral("NUMERO_CONTA")).Value()));
}

// Without a function code the handler returns early and does no search.
void TF_Entidade2_Funcionario::DBEdit_FuncaoExit(QObject *)
{
    if (!editando(Q_Funcionario) || Q_Funcionario->FieldByName(QStringLiteral("CODIGO_FUNCAO")).IsNull())
        return;
    Q_Funcionario->FieldByName(QStringLiteral("DESCRICAO_FUNCAO"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_RH.FUNCAO"), QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO_FUNCAO"),
                                    QString(), Q_Funcionario->FieldByName(QStringLiteral("CODIGO_FUNCAO")).Value()));
}

void TF_Entidade2_Funcionario::DBEdit_SeguradoraExit(QObject *)
{
    if (!editando(Q_Funcionario))
        return;
    Q_Funcionario->FieldByName(QStringLiteral("NOME_SEGURADORA"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIS.SEGURADORA"), QStringLiteral("NOME"), QStringLiteral("ID_SEGURADORA"),
                                    QString(), Q_Funcionario->FieldByName(QStringLiteral("ID_SEGURADORA")).Value()));
}

// Proposes the next free reference, which Q_FuncionarioBeforePost still checks against other
// persons. The button does not put the row into edit by itself, so it has no effect on a row that
// is being browsed.
void TF_Entidade2_Funcionario::B_ProximaReferenciaClick(QObject *)
{
    if (!editando(Q_Funcionario))
        return;
    Consulta proximo(FuncionarioSQL::ProximaReferencia);
    proximo.Open();
    Q_Funcionario->FieldByName(QStringLiteral("REFERENCIA_NUMERICA")).SetValue(proximo.FieldByName(QStringLiteral("PROXIMO")).Value());
    DBEdit_Referencia->setFocus(Qt::OtherFocusReason);
}

// A look-up field: its "..." button (and F3) opens the look-up; a chosen value
// is written into the field's column and the field's exit handler runs; the
// exit handler also runs when the user leaves the field.
SpeedButton *TF_Entidade2_Funcionario::LigaPesquisa(DBEdit *Campo, const char *Nome, std::function<QString()> Sql, int Resultado,
                                                    int Padrao, void (TF_Entidade2_Funcionario::*Saida)(QObject *))
{
    SpeedButton *botao = Construtores::BotaoDePesquisa(Campo);
    botao->setObjectName(QLatin1String(Nome));
    // The lambda outlives this call, so it holds copies of the field pointer, the SQL function,
    // the numbers and the handler. Calling Sql inside it gives the text for the row as it is at
    // the click.
    botao->OnClick = [=, this](QObject *) {
        const QString valor = Pesquisa(Sql(), Resultado, Padrao);
        // Pesquisa returns a null string when nothing was chosen, which is told apart here from an
        // empty value.
        if (valor.isNull())
            return;
        // The column is taken from the control, so one function serves all fields bound to
        // Q_Funcionario.
        Q_Funcionario->FieldByName(Campo->DataField()).SetAsString(valor);
        if (Saida)
            (this->*Saida)(Campo);
    };
    if (Saida)
        Campo->OnExit = [=, this](QObject *s) { (this->*Saida)(s); };
    return botao;
}

// Puts the row into edit after a value was chosen and not before, so a look-up left without a
// choice does not change its state. The caller can then write the column at once, and the exit
// handlers, many of which ignore a row not being edited, take effect.
QString TF_Entidade2_Funcionario::Pesquisa(const QString &Sql, int Resultado, int Padrao)
{
    const Variant v = TF_PesquisaGlobal2->Open(Sql, Resultado, Padrao, 1, pgWordSearch);
    if (v.isNull())
        return QString();
    if (!editando(Q_Funcionario))
        Q_Funcionario->Edit();
    return v.toString();
}

// --- Saving ---------------------------------------------------------------------------------

void TF_Entidade2_Funcionario::Recusa(const QString &Mensagem, QWidget *Foco, MsgDlgType Tipo)
{
    // Does not return: after message and focus it throws Abort. Callers rely on this and go on
    // below the call as if the condition had been met. The focus widget may be null when no single
    // field is at fault.
    Dialogs::MessageDlg(Mensagem, Tipo, mbOK);
    FocaControle(Foco);
    throw Abort();
}

// Last check before the row is written; an exception here keeps it from being stored. The order
// matters where a step uses the result of an earlier one: the keys are derived before the
// disability is checked, and the login is trimmed and possibly cleared before it is compared and
// locked.
void TF_Entidade2_Funcionario::Q_FuncionarioBeforePost()
{
    DataSet &q = *Q_Funcionario;
    auto texto = [&q](const char *coluna) { return q.FieldByName(QLatin1String(coluna)).AsString(); };
    auto valor = [&q](const char *coluna) { return q.FieldByName(QLatin1String(coluna)).Value(); };

    // A row without a company would not be shown again (the rows are read
    // with their company): it is not stored.
    if (valor("CODIGO_EMPRESA").isNull()) {
        Dialogs::MessageBox(QStringLiteral("Preencha o campo código da empresa."), QStringLiteral("Campo não preenchido!"),
                            MsgDlgType::Warning, mbOK);
        PageControl1->SetActivePage(TabGeral);
        FocaControle(DBEdit_Empresa);
        throw Abort();
    }
    // 1. One row per person, company and type, dismissed rows included.
    if (q.State() == DataSetState::Insert) {
        Consulta mesma(FuncionarioSQL::MesmaEmpresaETipo);
        // The parameters carry the names of the columns, so one loop fills them from the row.
        for (const char *c : {"ID_ENTIDADE", "CODIGO_EMPRESA", "TIPO", "CODIGO_FUNCIONARIO"})
            mesma.ParamByName(QLatin1String(c)).SetValue(valor(c));
        mesma.Open();
        if (mesma.FieldByName(QStringLiteral("QTDE")).AsInteger() > 0)
            Recusa(QStringLiteral("O Funcionário: %1 - %2 já cadastrado para empresa %3 - %4!")
                       .arg(texto("CODIGO_FUNCIONARIO"), texto("NOME"), texto("CODIGO_EMPRESA"), texto("RAZAO_SOCIAL_EMPRESA")),
                   DBEdit_Empresa);
    }
    // 2. The numeric reference belongs to one person (empty counts as 0).
    {
        Consulta ref(FuncionarioSQL::MesmaReferencia);
        ref.ParamByName(QStringLiteral("REFERENCIA_NUMERICA")).SetValue(valor("REFERENCIA_NUMERICA"));
        ref.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(valor("ID_ENTIDADE"));
        ref.Open();
        if (!ref.IsEmpty())
            Recusa(QStringLiteral("A Referência Numérica %1 ,  já está cadastrada para o funcionário: %2 - %3!")
                       .arg(texto("REFERENCIA_NUMERICA"), ref.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsString(),
                            ref.FieldByName(QStringLiteral("NOME")).AsString()),
                   DBEdit_Empresa);
    }
    // 3. A driver's data, when the company's commercial parameters ask for them.
    const Variant motorista = RetornaConfiguracao(QStringLiteral("CODIGO_FUNCAO_MOTORISTA"));
    // Applies when a driver's function is configured, the row has that same function and the
    // payroll tab is in use: with function 12 configured, an employee with function 7 is not
    // checked.
    if (!motorista.isNull() && !valor("CODIGO_FUNCAO").isNull() && motorista.toInt() == valor("CODIGO_FUNCAO").toInt() &&
        PageControl1->isTabVisible(PageControl1->indexOf(TabFolhaPagamento))) {
        Consulta p(FuncionarioSQL::DriverObrigatorio);
        p.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
        p.Open();
        if (!p.IsEmpty() && p.FieldByName(QStringLiteral("OBRIGATORIO")).AsInteger() == 1) {
            // Checked in this order and ended by the first refusal, so the user sees one missing
            // item at a time. The address has no field in this window; its refusal sets the focus
            // on the PIS field, as a missing PIS does.
            const std::pair<const char *, const char *> exigidos[] = {
                {"ENDERECO", "É obrigatório informar Endereço quando parâmetro Comercial obriga validar os dados do motorista!"},
                {"CNH", "É obrigatório informar CNH quando parâmetro Comercial obriga validar os dados do motorista!"},
                {"NUMERO_PIS",
                 "É obrigatório informar O número do PIS quando parâmetro Comercial obriga validar os dados do motorista!"}};
            for (const auto &[coluna, mensagem] : exigidos)
                if (texto(coluna).trimmed().isEmpty())
                    Recusa(QString::fromUtf8(mensagem), QLatin1String(coluna) == QLatin1String("CNH") ? DBEdit_CNH : DBEdit_Pis);
        }
    }
    // 4. A registration number of another employee of the company.
    if (RetornaConfiguracao(QStringLiteral("CODIGO_RE_FUNCIONARIO")).toString().trimmed() == QLatin1String("R")) {
        // The employee's own code goes along with company and number, so the search can tell this
        // row from that of a colleague.
        Consulta re(FuncionarioSQL::MesmoRE);
        for (const char *c : {"CODIGO_EMPRESA", "CODIGO_RE", "CODIGO_FUNCIONARIO"})
            re.ParamByName(QLatin1String(c)).SetValue(valor(c));
        re.Open();
        if (!re.IsEmpty()) {
            // The number is asked for again at this moment, since it may have been taken after it
            // was proposed. If 57 is already used and 80 is next, the user is asked whether to
            // store 80: yes writes it into the row and the save goes on, anything else returns to
            // the number field.
            Consulta proximo(FuncionarioSQL::ProximoREEmpresa);
            proximo.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valor("CODIGO_EMPRESA"));
            proximo.Open();
            const Variant novo = proximo.FieldByName(QStringLiteral("PROXIMO")).Value();
            const QString pergunta =
                QStringLiteral("Número de Registro %1 já cadastrado para o funcionário \"%2\", na empresa %3 - %4, será gravado o "
                               "número %5, confirma o novo número?")
                    .arg(texto("CODIGO_RE"), re.FieldByName(QStringLiteral("NOME")).AsString().toUpper(), texto("CODIGO_EMPRESA"),
                         texto("RAZAO_SOCIAL_EMPRESA"), novo.toString());
            if (Dialogs::MessageDlg(pergunta, MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes) {
                FocaControle(DBEdit_RE);
                throw Abort();
            }
            q.FieldByName(QStringLiteral("CODIGO_RE")).SetValue(novo);
        }
    }
    // 5. The keys of the codes typed, the exam date a new admission fills,
    // and the disability type that goes with a disability.
    IdentificacaoFolha::DerivaChaves(q);
    // Also done on leaving the date field; repeated here because the date can reach the row
    // without that exit. The remembered date tells the function what was there before.
    FolhaFuncionario::PreencheExame(q, admissaoAnterior_);
    const QString deficiencia = IdentificacaoFolha::ConfereDeficiencia(q);
    // An empty text means there is no objection. No field is given for the focus.
    if (!deficiencia.isEmpty())
        Recusa(deficiencia, nullptr);
    // 6 and 9. Rights that only count with another one.
    LimpaDireitosDependentes(q, cbPagamentoOrcamento->Checked());
    // 7. The ledger account typed becomes its key.
    {
        Consulta conta(FuncionarioSQL::ContaDoNumero);
        conta.ParamByName(QStringLiteral("NUMERO_CONTA")).SetAsString(texto("NUMERO_CONTA"));
        conta.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(valor("CODIGO_EMPRESA"));
        conta.Open();
        Field &chave = q.FieldByName(QStringLiteral("CONTA_CONTABIL"));
        // A number that is not found, an empty one included, clears the key. An inactive account
        // or one with accounts below it is refused, so what gets stored is the key of an active
        // account of the lowest level.
        if (conta.IsEmpty()) {
            chave.Clear();
        } else if (conta.FieldByName(QStringLiteral("ATIVA")).AsInteger() == 0) {
            Recusa(QStringLiteral("A conta contábil não está ativa !"), DBEdit_Conta, MsgDlgType::Error);
        } else if (conta.FieldByName(QStringLiteral("POSSUI_FILHOS")).AsInteger() > 0) {
            Recusa(QStringLiteral("A conta contábil não é do último nível !"), DBEdit_Conta, MsgDlgType::Error);
        } else {
            chave.SetValue(conta.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
        }
    }
    // 10. The login as stored, without blanks around it.
    Field &usuario = q.FieldByName(QStringLiteral("USERNAME"));
    if (!usuario.IsNull())
        usuario.SetAsString(usuario.AsString().trimmed());
    // 11. The insurer must exist.
    if (LinhaFuncionario::SeguradoraDesconhecida(valor("ID_SEGURADORA")))
        Recusa(QStringLiteral("ATENÇÃO! Seguradora não localizada. Por favor verifique."), DBEdit_Seguradora, MsgDlgType::Error);
    // 12. A dismissed employee lends its rights to nobody.
    if (texto("SITUACAO") == QLatin1String("D"))
        usuario.Clear();

    // The login a row names gets the row's rights: only an administrator of
    // rights may change it, and one login belongs to one person.
    const QString nome = usuario.AsString();
    // A new row has no earlier login, so whatever it names counts as a change. Both sides are
    // trimmed, so blanks around a stored login do not look like one.
    const QString antes = q.State() == DataSetState::Insert ? QString() : usuario.OldValue().toString().trimmed();
    // Taking a login away passes this test, since it hands no rights to anybody; naming a new one
    // needs an administrator.
    if (!administrador_ && !nome.isEmpty() && nome != antes)
        Recusa(QStringLiteral("Somente um administrador de permissões pode vincular um usuário ao funcionário."), DBEdit_UserName,
               MsgDlgType::Warning);
    if (!nome.isEmpty() && texto("SITUACAO") != QLatin1String("D")) {
        // The lock comes before the search. Without it two sessions could each find the login free
        // and then both store it; with it the second one searches after the first has finished.
        // GravaDados gives the lock back.
        TravaLogin(nome);
        Consulta outro(FuncionarioSQL::MesmoUsuario);
        outro.ParamByName(QStringLiteral("USERNAME")).SetAsString(nome);
        outro.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(valor("ID_ENTIDADE"));
        outro.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetValue(valor("CODIGO_FUNCIONARIO"));
        outro.Open();
        if (!outro.IsEmpty())
            Recusa(QStringLiteral("O usuário \"%1\" já está vinculado ao funcionário %2 - %3!")
                       .arg(nome, outro.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsString(),
                            outro.FieldByName(QStringLiteral("NOME")).AsString()),
                   DBEdit_UserName, MsgDlgType::Warning);
    }
}

// At most one login is held at a time. The same one again returns at once, and another one first
// gives back the old. Example: a save refused after locking one login, then repeated with another,
// does not leave two locked.
void TF_Entidade2_Funcionario::TravaLogin(const QString &Login)
{
    if (loginTravado_ == Login)
        return;
    LiberaLogin();
    Consulta trava(FuncionarioSQL::TravaUsuario);
    trava.ParamByName(QStringLiteral("USERNAME")).SetAsString(Login);
    trava.Open();
    // Noted after the query has succeeded, so a lock that failed leaves nothing to give back.
    loginTravado_ = Login;
}

// Called from a destructor, possibly while an Abort is already on its way out. A second exception
// at that point would end the program, so errors are swallowed. The name is cleared even then, and
// the next save tries the lock afresh.
void TF_Entidade2_Funcionario::LiberaLogin() noexcept
{
    if (loginTravado_.isEmpty())
        return;
    try {
        Consulta libera(FuncionarioSQL::LiberaUsuario);
        libera.ParamByName(QStringLiteral("USERNAME")).SetAsString(loginTravado_);
        libera.Open();
    } catch (const std::exception &) {
        // The lock belongs to the session: it ends with it at the latest.
    }
    loginTravado_.clear();
}

bool TF_Entidade2_Funcionario::GravaDados()
{
    // The login checked before the post stays locked until the save is committed or refused.
    struct Libera {
        TF_Entidade2_Funcionario *janela;
        // Runs on the normal return as well as when a refusal or a database error leaves the
        // method, so no path needs its own call.
        ~Libera() { janela->LiberaLogin(); }
    } libera{this};
    LinhaFuncionario::GravaComMensagem([this] { TF_Entidade2_Papel::GravaDados(); });
    // Reached when the post went through, because a refusal throws before it. The guard above is
    // destroyed at the end of the method, hence after this commit: another session that gets the
    // lock already sees the stored login.
    ConfirmaGravacao();
    // From now on the row is stored, and the company of a stored row is fixed.
    DBEdit_Empresa->setEnabled(false);
    B_Empresa->setEnabled(false);
    return true;
}

// The row's save is permanent at once; what follows goes into a new
// transaction, committed by the entity window (or the next save).
void TF_Entidade2_Funcionario::ConfirmaGravacao()
{
    LinhaFuncionario::ConfirmaGravacao(banco(), *Q_Funcionario);
}

// Child rows need an employee to belong to. Handlers that add them call this and then
// GravaSeEditando: first a row is there, then it is stored, and after that CodigoFuncionario gives
// a code the child can refer to.
void TF_Entidade2_Funcionario::InsereSeVazio()
{
    if (Q_Funcionario->IsEmpty() && Q_Funcionario->State() != DataSetState::Insert)
        Q_Funcionario->Insert();
}

// A row that is just being browsed has nothing to save, so calling this before each child action
// costs nothing. A refusal in the save throws and so also stops the action that asked for it.
void TF_Entidade2_Funcionario::GravaSeEditando()
{
    if (editando(Q_Funcionario))
        GravaDados();
}

// --- Closing --------------------------------------------------------------------------------

void TF_Entidade2_Funcionario::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Entidade2_Papel::FormClose(Sender, Action);
    // The base class may have refused to close the window. In that case the lists must stay open,
    // because the user goes on working with them.
    if (Action == CloseAction::None)
        return;
    PageControl1->SetActivePage(TabGeral);
    for (Query *q : {Q_ObjetoCusto, Q_Subordinados, Q_Empresas, Q_Arquivos, Q_Dependentes, Q_Demissoes})
        q->Close();
    // The company list behind this window shows what was saved.
    if (auto *lista = F_Entidade2_Detalhe_Funcionario_Empresa; lista && lista->isVisible())
        lista->Abre(IdEntidade());
}

// --- Photo and signature ------------------------------------------------------------------

void TF_Entidade2_Funcionario::Image_FotoDblClick(QObject *)
{
    // The photo is stored under the employee's code, so the row with that code is saved first. The
    // picture is reloaded just when one was really chosen.
    GravaSeEditando();
    if (LinhaFuncionario::EscolheFoto(CodigoFuncionario()))
        CarregaFoto();
}

void TF_Entidade2_Funcionario::CarregaFoto()
{
    LinhaFuncionario::CarregaFoto(CodigoFuncionario(), Image_Foto);
}

void TF_Entidade2_Funcionario::DBImage_AssinaturaDblClick(QObject *)
{
    // The signature goes into the employee's own row, so the row must exist and be stored before
    // the file is chosen.
    InsereSeVazio();
    GravaSeEditando();
    LinhaFuncionario::EscolheAssinatura(*Q_Funcionario, CodigoFuncionario());
}

// --- Child lists ----------------------------------------------------------------------------

// "&Exclui" of a list: asks with the row's name, deletes the row of the
// employee by the list's key column and reopens the list (also when the delete fails).
void TF_Entidade2_Funcionario::B_ExcluiEmpresaClick(QObject *)
{
    // The row is deleted by employee and company code. The list is then reopened with 0, which no
    // row should match, so its last row becomes current.
    LinhaFuncionario::ExcluiDaLista(B_ExcluiEmpresa, *Q_Empresas, CodigoFuncionario(), FuncionarioSQL::ExcluiEmpresa,
                                    "RAZAO_SOCIAL", "CODIGO_EMPRESA", [this] { AtualizaGridEmpresa(0); });
}

void TF_Entidade2_Funcionario::B_AdicionaEmpresaClick(QObject *)
{
    // The menu and its shortcut also end up here, so the button's state is tested again.
    if (!B_AdicionaEmpresa->isEnabled())
        return;
    InsereSeVazio();
    // Asked here although the save would ask as well, before anything is stored. The row stays in
    // insert, so the user can fill in the company and press the button again.
    if (Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull()) {
        Dialogs::MessageBox(QStringLiteral("Preencha o campo código da empresa."), QStringLiteral("Campo não preenchido!"),
                            MsgDlgType::Warning, mbOK);
        PageControl1->SetActivePage(TabGeral);
        FocaControle(DBEdit_Empresa);
        throw Abort();
    }
    GravaSeEditando();
    // Read after the save and copied into the lambda, so the new window works with the employee as
    // stored.
    const int codigo = CodigoFuncionario();
    MostraDetalheFuncionario<TF_Entidade2_Funcionario_Empresa>([codigo](TF_Entidade2_Funcionario_Empresa *j) {
        j->PreparaDetalhe(codigo, 0, true);
        j->Entidade = QStringLiteral("Funcionario");
    });
}

// There is no test for the company here: a new row without one is refused by
// Q_FuncionarioBeforePost during the save, and the Abort keeps the window from opening.
void TF_Entidade2_Funcionario::B_AdicionaSubordinadoClick(QObject *)
{
    if (!B_AdicionaSubordinado->isEnabled())
        return;
    InsereSeVazio();
    GravaSeEditando();
    const int codigo = CodigoFuncionario();
    MostraDetalheFuncionario<TF_Entidade2_Funcionario_Subordinado>(
        [codigo](TF_Entidade2_Funcionario_Subordinado *j) { j->PreparaDetalhe(codigo, true); });
}

void TF_Entidade2_Funcionario::B_AdicionaDependenteClick(QObject *)
{
    if (!B_AdicionaDependente->isEnabled())
        return;
    InsereSeVazio();
    GravaSeEditando();
    // The 0 stands for a dependent that does not exist yet; B_ModificaDependenteClick passes the
    // key of the chosen one instead.
    MostraDependente(QStringLiteral("Funcionario"), CodigoFuncionario(), 0);
}

// Also reached by double click and menu, hence the full test of button and list. The employee's
// pending changes are stored first, as they are before adding.
void TF_Entidade2_Funcionario::B_ModificaDependenteClick(QObject *)
{
    if (!B_ModificaDependente->isEnabled() || !Q_Dependentes->Active() || Q_Dependentes->IsEmpty())
        return;
    InsereSeVazio();
    GravaSeEditando();
    MostraDependente(QStringLiteral("Funcionario"), CodigoFuncionario(),
                     Q_Dependentes->FieldByName(QStringLiteral("ID_DEPENDENTE")).AsInteger());
}

void TF_Entidade2_Funcionario::B_ExcluiDependenteClick(QObject *)
{
    LinhaFuncionario::ExcluiDaLista(B_ExcluiDependente, *Q_Dependentes, CodigoFuncionario(), FuncionarioSQL::ExcluiDependente,
                                    "NOME", "ID_DEPENDENTE", [this] { AtualizaGridDependente(0); });
}

// Deletes by the code of the subordinate, not by the sequence number with which the list is
// positioned after an insert.
void TF_Entidade2_Funcionario::B_ExcluiSubordinadoClick(QObject *)
{
    LinhaFuncionario::ExcluiDaLista(B_ExcluiSubordinado, *Q_Subordinados, CodigoFuncionario(), FuncionarioSQL::ExcluiSubordinado,
                                    "NOME", "CODIGO_SUBORDINADO", [this] { AtualizaGridSubordinados(0); });
}

// Grants one cost object and commits it at once. A failure is passed on with a message that names
// the action, and because of the exception the caller's remaining steps, such as further objects,
// do not run.
void TF_Entidade2_Funcionario::IncluiObjetoCustoFuncionario(const Variant &Objeto)
{
    try {
        Consulta inclui(FuncionarioSQL::IncluiObjetoCusto);
        inclui.ParamByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetValue(Objeto);
        inclui.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario());
        // The savepoint is released after the insert has succeeded. If the insert fails, the work
        // done earlier in the same transaction is not lost with it.
        ScopedSavepoint ponto(banco(), QStringLiteral("objeto_custo"));
        inclui.ExecSQL();
        ponto.Release();
    } catch (const Abort &) {
        // Caught before the general handler, so a silent stop is not turned into an error message.
        throw;
    } catch (const std::exception &e) {
        throw Exception(QStringLiteral("Erro ao incluir Objeto de Custo !\r") + QString::fromUtf8(e.what()));
    }
    ConfirmaGravacao();
}

// The counterpart of IncluiObjetoCustoFuncionario, committed at once too. It runs without a
// savepoint and leaves an error's own text as it is.
void TF_Entidade2_Funcionario::ExcluiObjetoCustoFuncionario(const Variant &Objeto)
{
    Consulta exclui(FuncionarioSQL::ExcluiObjetoCusto);
    exclui.ParamByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).SetValue(Objeto);
    exclui.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario());
    exclui.ExecSQL();
    ConfirmaGravacao();
}

// Toggles the object in a row of the grid. The employee is stored first, since the right refers to
// its code. The new state is the opposite of PERMITIDO in the list, and the list is then reopened.
void TF_Entidade2_Funcionario::MarcaObjetoCusto(int Linha)
{
    if (!DBGrid_ObjetoCusto->isEnabled() || Q_ObjetoCusto->IsEmpty())
        return;
    InsereSeVazio();
    GravaSeEditando();
    // Linha counts from 0: for 2 the cursor goes to the first row and then two steps on, to the
    // third. The test for the end stops the walk if the list has become shorter than the grid
    // showed.
    Q_ObjetoCusto->First();
    for (int i = 0; i < Linha && !Q_ObjetoCusto->Eof(); ++i)
        Q_ObjetoCusto->Next();
    const Variant objeto = Q_ObjetoCusto->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value();
    if (Q_ObjetoCusto->FieldByName(QStringLiteral("PERMITIDO")).AsInteger() == 0)
        IncluiObjetoCustoFuncionario(objeto);
    else
        ExcluiObjetoCustoFuncionario(objeto);
    // Reopened at the same object, so the user does not lose the place in a long list.
    AtualizaGridObjCusto(objeto.toInt());
}

namespace {

// The objects of the list, in its order, with their state at the start.
QList<std::pair<Variant, bool>> objetosDaLista(Query *q)
{
    // The rows are copied out before the caller changes anything, so granting and withdrawing work
    // from a fixed list and do not depend on the query's cursor.
    QList<std::pair<Variant, bool>> objetos;
    for (q->First(); !q->Eof(); q->Next())
        objetos.append({q->FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value(),
                        q->FieldByName(QStringLiteral("PERMITIDO")).AsInteger() == 1});
    return objetos;
}

} // namespace

// Grants the objects that are not granted yet; skipping the others avoids inserting a pair twice.
// Each one is committed on its own, so if one fails the earlier ones remain. Without a stored
// employee code nothing happens.
void TF_Entidade2_Funcionario::B_SelecionarTodosClick(QObject *)
{
    if (CodigoFuncionario() == 0)
        return;
    for (const auto &[objeto, permitido] : objetosDaLista(Q_ObjetoCusto))
        if (!permitido)
            IncluiObjetoCustoFuncionario(objeto);
    AtualizaGridObjCusto(0);
}

// Withdraws the granted objects one by one, each with its own commit, and passes over those that
// were not granted. The list is reopened once at the end, not after each object.
void TF_Entidade2_Funcionario::B_DesmarcarTodosClick(QObject *)
{
    if (CodigoFuncionario() == 0)
        return;
    for (const auto &[objeto, permitido] : objetosDaLista(Q_ObjetoCusto))
        if (permitido)
            ExcluiObjetoCustoFuncionario(objeto);
    AtualizaGridObjCusto(0);
}

// Each object is changed once, judged by its state at the start: with A granted and B not, A is
// withdrawn and B granted. Reading the state again while changing could turn an object back.
void TF_Entidade2_Funcionario::B_InverterSelecaoClick(QObject *)
{
    if (CodigoFuncionario() == 0)
        return;
    for (const auto &[objeto, permitido] : objetosDaLista(Q_ObjetoCusto)) {
        if (permitido)
            ExcluiObjetoCustoFuncionario(objeto);
        else
            IncluiObjetoCustoFuncionario(objeto);
    }
    AtualizaGridObjCusto(0);
}

// --- Digital files --------------------------------------------------------------------------

void TF_Entidade2_Funcionario::B_AdicionaArquivoClick(QObject *)
{
    if (!B_AdicionaArquivo->isEnabled())
        return;
    // A missing row and a row without a company get the same message. Unlike the other lists this
    // one does not insert a row by itself; the user has to begin the employee first.
    if (Q_Funcionario->IsEmpty() && Q_Funcionario->State() != DataSetState::Insert) {
        Dialogs::MessageDlg(QStringLiteral("A Empresa deve ser selecionada"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    if (Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull()) {
        Dialogs::MessageDlg(QStringLiteral("A Empresa deve ser selecionada"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    GravaSeEditando();
    const QString arquivo = Dialogs::OpenFileName(QStringLiteral("Arquivo Digital"), QStringLiteral("(*.*)|*.*"));
    const QFileInfo info(arquivo);
    // No choice gives an empty name, and then nothing is stored; the list is just read again.
    if (!arquivo.isEmpty() && info.isFile() && !info.fileName().trimmed().isEmpty()) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(arquivo));
        Consulta inclui(FuncionarioSQL::IncluiArquivo);
        inclui.ParamByName(QStringLiteral("ID_FUNCIONARIO")).SetValue(daEntidade("CODIGO_ENTIDADE"));
        // The file's name is kept with its extension, without the folder. AbreArquivoDigital hands
        // it on when the file is opened again.
        inclui.ParamByName(QStringLiteral("DESCRICAO")).SetAsString(info.fileName());
        inclui.ParamByName(QStringLiteral("ARQUIVO")).SetAsBlob(f.readAll());
        // The server's clock is used, so files added from different computers have comparable
        // dates.
        inclui.ParamByName(QStringLiteral("DATA_CRIACAO")).SetAsDateTime(RetornaDataHoraServidor());
        inclui.ExecSQL();
    }
    AbreArquivos();
}

// Asks first and then deletes by the file's own key, so the other files of the employee are not
// affected.
void TF_Entidade2_Funcionario::B_ExcluiArquivoClick(QObject *)
{
    if (!B_ExcluiArquivo->isEnabled() || !Q_Arquivos->Active() || Q_Arquivos->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir o arquivo?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    Consulta exclui(FuncionarioSQL::ExcluiArquivo);
    exclui.ParamByName(QStringLiteral("ID_FUNCIONARIO_ARQUIVO"))
        .SetValue(Q_Arquivos->FieldByName(QStringLiteral("ID_FUNCIONARIO_ARQUIVO")).Value());
    exclui.ExecSQL();
    AbreArquivos();
}

// The contents are fetched here by a query of their own, for the one file that was clicked. A file
// that no longer exists gives no row, and the click then has no effect.
void TF_Entidade2_Funcionario::AbreArquivoDigital()
{
    if (!Q_Arquivos->Active() || Q_Arquivos->IsEmpty())
        return;
    Consulta q(FuncionarioSQL::ConteudoArquivo);
    q.ParamByName(QStringLiteral("ID_FUNCIONARIO_ARQUIVO"))
        .SetValue(Q_Arquivos->FieldByName(QStringLiteral("ID_FUNCIONARIO_ARQUIVO")).Value());
    q.Open();
    if (q.IsEmpty())
        return;
    LinhaFuncionario::AbreArquivoGuardado(q.FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                          q.FieldByName(QStringLiteral("ARQUIVO")).AsBytes(), this);
}

// --- Dismissals, readmission, copy --------------------------------------------------------

void TF_Entidade2_Funcionario::B_ExibirDetalhesClick(QObject *)
{
    // Replaces the main row by the employment chosen in the list of dismissals and closes the
    // window for changes. Pending changes of the main row are stored first, because AbreQuery
    // closes the query that holds them.
    if (!B_ExibirDetalhes->isEnabled() || !Q_Demissoes->Active() || Q_Demissoes->IsEmpty())
        return;
    GravaSeEditando();
    auto numero = [this](const char *coluna) { return Q_Demissoes->FieldByName(QLatin1String(coluna)).AsFloat(); };
    // The three values are copied before AbreQuery, which reopens Q_Demissoes as well and so moves
    // it away from the chosen row.
    const double entidade = numero("ID_ENTIDADE");
    const double re = numero("CODIGO_RE");
    const double empresa = numero("CODIGO_EMPRESA");
    AbreQuery(entidade, re, empresa);
    AtualizaParametros();
    exibindoDemissao_ = true;
    B_RetornarPrincipal->setVisible(true);
    // Disables the inputs whatever AtualizaParametros decided; the way back and the exit button
    // must then be enabled one by one, or the user could not leave this view.
    AtualizaComponente(false);
    B_RetornarPrincipal->setEnabled(true);
    B_Sair->SetEnabled(true);
}

// Goes back to the main employment. With the company list open behind the window, the company
// current there is the one opened; otherwise 0 is passed.
void TF_Entidade2_Funcionario::B_RetornarPrincipalClick(QObject *)
{
    // A query in edit or insert is cancelled first, so nothing of the earlier employment is stored
    // when the query is closed.
    if (Q_Funcionario->State() != DataSetState::Browse)
        Q_Funcionario->Cancel();
    AbreQuery(IdEntidade(), 0, EmpresaDaListaDeEmpresas());
    // Cleared before AtualizaParametros and HabilitaDemissao, because the state of the buttons
    // depends on it.
    exibindoDemissao_ = false;
    B_RetornarPrincipal->setVisible(false);
    AtualizaParametros();
    HabilitaDemissao();
}

// Readmission creates a second employee row with a new code for the same person and company; the
// dismissed row stays as history. Name and sex are carried over, and the registration number
// follows the configured numbering. Success or not, the query is opened anew at the end.
void TF_Entidade2_Funcionario::B_ReadmitirClick(QObject *)
{
    if (!B_Readmitir->isEnabled() || !Demitido())
        return;
    // Kept aside because they are needed after the attempt, for opening the person's employment at
    // this company.
    const Variant entidade = Q_Funcionario->FieldByName(QStringLiteral("ID_ENTIDADE")).Value();
    const Variant empresa = Q_Funcionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
    bool readmitido = false;
    try {
        readmitidoCodigo_ = std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_ENTIDADE")));
        Consulta insere(FuncionarioSQL::Readmite);
        insere.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(entidade);
        insere.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(empresa);
        insere.ParamByName(QStringLiteral("SEXO")).SetValue(Q_Funcionario->FieldByName(QStringLiteral("SEXO")).Value());
        insere.ParamByName(QStringLiteral("NOME")).SetValue(Q_Funcionario->FieldByName(QStringLiteral("NOME")).Value());
        insere.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsLargeInt(readmitidoCodigo_);
        // The new code and the company are both passed, since the numbering may be based on
        // either.
        insere.ParamByName(QStringLiteral("CODIGO_RE")).SetValue(NumeroRegistro(readmitidoCodigo_, empresa));
        // Protects the rest of the transaction: after a failed insert the method goes on to open
        // queries, which needs a connection that still works.
        ScopedSavepoint ponto(banco(), QStringLiteral("readmissao"));
        insere.ExecSQL();
        ponto.Release();
        readmitido = true;
    } catch (const Abort &) {
        throw;
    } catch (const std::exception &) {
        readmitido = false;
    }
    // The cause is not shown; a database error ends here as one general message, and the former
    // state is then displayed again.
    if (!readmitido)
        Dialogs::MessageDlg(QStringLiteral("Não foi possível readimitir o funcionário!"), MsgDlgType::Error, mbOK);
    AbreQuery(entidade.toDouble(), 0, empresa.toDouble());
    AtualizaParametros();
    AtualizaComponente(true);
    for (QWidget *w : {static_cast<QWidget *>(DBEdit_Empresa), static_cast<QWidget *>(B_Empresa)})
        w->setEnabled(readmitido);
    // The row was just readmitted or the attempt failed; in both cases pressing the button again
    // at once is not offered.
    B_Readmitir->setEnabled(false);
    B_Grava->SetEnabled(false);
}

// Shows the name that goes with the code typed, so the user can check the source before copying.
// It blocks nothing: B_CopiarDadosClick reads the code from the field itself.
void TF_Entidade2_Funcionario::Edit_FuncionarioOrigemExit(QObject *)
{
    const QString codigo = Edit_FuncionarioOrigem->text().trimmed();
    if (codigo.isEmpty())
        return;
    lbNomeFuncionarioOrigem->setText(RetornaValorCampo(QStringLiteral("KAVRO_RH.FUNCIONARIO"), QStringLiteral("NOME"),
                                                       QStringLiteral("CODIGO_FUNCIONARIO"), QString(), codigo.toLongLong())
                                         .toString());
}

// Setting the text by program does not count as leaving the field, so the exit handler is called
// to show the name.
void TF_Entidade2_Funcionario::B_FuncionarioOrigemClick(QObject *)
{
    const Variant v = TF_PesquisaGlobal2->Open(QString::fromUtf8(FuncionarioSQL::PesquisaFuncionario), 2, 1, 1, pgWordSearch);
    if (v.isNull())
        return;
    Edit_FuncionarioOrigem->setText(v.toString());
    Edit_FuncionarioOrigemExit(Edit_FuncionarioOrigem);
}

void TF_Entidade2_Funcionario::B_CopiarDadosClick(QObject *)
{
    const QString origem = Edit_FuncionarioOrigem->text().trimmed();
    if (origem.isEmpty() || !PodeAlterar())
        return;
    // The copy lands on the stored row: what was typed into it is stored first.
    GravaSeEditando();
    // Still 0 when there is no stored row to copy to. Checked after the save, since the save may
    // just have created it.
    if (CodigoFuncionario() == 0)
        return;
    Consulta copia(FuncionarioSQL::CopiaDados);
    copia.ParamByName(QStringLiteral("P_FUNCIONARIO_ORIGEM")).SetAsLargeInt(origem.toLongLong());
    copia.ParamByName(QStringLiteral("P_FUNCIONARIO_DESTINO")).SetAsInteger(CodigoFuncionario());
    {
        // The savepoint lives in its own block, so it has ended before ConfirmaGravacao commits
        // the transaction.
        ScopedSavepoint ponto(banco(), QStringLiteral("copia_funcionario"));
        copia.ExecSQL();
        ponto.Release();
    }
    ConfirmaGravacao();
    // The copy changed the row in the database behind the data set, so it is read again. Number
    // and company keep the values of the last AbreQuery, which leads back to the same employment.
    Q_Funcionario->Close();
    Q_Funcionario->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IdEntidade());
    Q_Funcionario->Open();
}
