/*
 * Edits the contractor row of an entity together with its dependants, company links, references,
 * photos and block history. The constructor builds the queries and tabs, FormCreate opens the row,
 * and FormShow sets what can be edited and reloads lists. Adding to a child list first inserts and
 * saves the contractor row, so that the child has a stored parent, and the list is then reopened.
 * Saving goes through GravaDados; the post runs qryFuncionarioBeforePost, where a failed check
 * throws Abort and stops the write. CodigoFuncionario gives 0 while there is no contractor row.
 */
#include "entities/roles/U_Entidade2_Terceiro.h"

#include "entities/roles/DireitosFuncionario.h"
#include "entities/roles/FuncionarioSQL.h"
#include "entities/roles/IdentificacaoFolha.h"
#include "entities/roles/LinhaFuncionario.h"
#include "entities/roles/U_Entidade2_Funcionario_Referencias.h"

#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

#include <memory>

namespace {

using IdentificacaoFolha::CampoPesquisa;
using IdentificacaoFolha::Pesquisa;

using LinhaFuncionario::Banco;
using LinhaFuncionario::Consulta;
using LinhaFuncionario::DaEntidade;
using LinhaFuncionario::Grade;

// Takes a pointer, so a Query and a DataSet can both be tested with it. It is dereferenced, so it
// must not be null.
bool editando(const DataSet *q)
{
    return LinhaFuncionario::Editando(*q);
}

// Sets up a list from its SQL alone. The lists changed through their own dataset, qryReferencias
// and Q_Fotos, are made by Construtores::Consulta, which is also given a table.
Query *lista(QObject *dono, const char *nome, const char *sql)
{
    auto *q = new Query(QStringLiteral("Data_Base"), dono);
    q->setObjectName(QLatin1String(nome));
    q->SQL.SetText(QString::fromUtf8(sql));
    return q;
}

// Writes the pending changes of a child list at once, inside the open
// transaction, behind a savepoint.
void aplica(Query *q)
{
    Database &db = Banco();
    std::unique_ptr<ScopedSavepoint> ponto;
    // A savepoint belongs to an open transaction, so without one the updates are applied on their
    // own. When ApplyUpdates throws, the savepoint is destroyed without Release.
    if (db.InTransaction())
        ponto = std::make_unique<ScopedSavepoint>(db, QStringLiteral("lista_terceiro"));
    q->ApplyUpdates();
    if (ponto)
        ponto->Release();
    // Comes last so that, on failure, the pending changes are still there for the caller to drop
    // with CancelUpdates.
    q->CommitUpdates();
}

} // namespace

// The queries are made first because the Monta methods hand them to grids and pictures.
// Registration comes last, so whoever looks up the "Terceiro" lists gets a form whose controls
// exist.
TF_Entidade2_Terceiro::TF_Entidade2_Terceiro(QWidget *Owner) : TF_Entidade2_Papel(Owner, PapelEntidade::Terceiro)
{
    setObjectName(QStringLiteral("TF_Entidade2_Terceiro"));
    SetCaption(QStringLiteral("Terceiro"));
    qryFuncionario =
        DefineConsultaPapel(QStringLiteral("qryFuncionario"), FuncionarioSQL::Terceiro.c_str(), LinhaFuncionario::TabelaTerceiro());
    // AbreQuery sets CODIGO_RE and CODIGO_EMPRESA again at each opening; SEM_LINHA keeps the 0
    // given here.
    for (const char *p : {"CODIGO_RE", "CODIGO_EMPRESA", "SEM_LINHA"})
        qryFuncionario->ParamByName(QLatin1String(p)).SetAsInteger(0);
    qryFuncionario->AfterInsert += [this](DataSet &) { qryFuncionarioAfterInsert(); };
    qryFuncionario->BeforePost += [this](DataSet &) { qryFuncionarioBeforePost(); };

    qryFuncDependente = lista(this, "qryFuncDependente", FuncionarioSQL::Dependentes);
    // The mask is set after each opening because AtualizaGridDependente closes and reopens the
    // query whenever the list changes.
    qryFuncDependente->AfterOpen += [](DataSet &q) {
        q.FieldByName(QStringLiteral("CPF")).SetEditMask(RetornaConfiguracao(QStringLiteral("mascara_cpf")).toString());
    };
    qryEmpresas = lista(this, "qryEmpresas", FuncionarioSQL::EmpresasPermitidas);
    qryHistorico = lista(this, "qryHistorico", TerceiroSQL::HistoricoBloqueio);
    qryReferencias = Construtores::Consulta(this, QStringLiteral("qryReferencias"), QString::fromUtf8(TerceiroSQL::Referencias),
                                            TerceiroSQL::TabelaReferencia);
    // The key is taken from the sequence at insert, before the user types. The contractor's code
    // is stamped here too, so the contractor row must be saved before a reference is added;
    // otherwise the code would be 0. A new reference starts as "P", personal.
    qryReferencias->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_FUNCIONARIO_REFERENCIA"))
            .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_RH.SQ_FUNCIONARIO_REFERENCIA"))));
        q.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario());
        q.FieldByName(QStringLiteral("REFERENCIA")).SetAsString(QStringLiteral("P"));
    };
    // Keeps the text shown in the grid in step with the code: "P" gives Pessoal, and any other
    // value, a blank included, gives Comercial.
    qryReferencias->BeforePost += [](DataSet &q) {
        q.FieldByName(QStringLiteral("DESCRICAO_REFERENCIA"))
            .SetAsString(q.FieldByName(QStringLiteral("REFERENCIA")).AsString() == QLatin1String("P") ? QStringLiteral("Pessoal")
                                                                                                      : QStringLiteral("Comercial"));
    };
    Q_Fotos = Construtores::Consulta(this, QStringLiteral("Q_Fotos"), QString::fromUtf8(TerceiroSQL::Fotos), TerceiroSQL::TabelaFoto);

    PageControl3 = new PageControl(Client(), QStringLiteral("PageControl3"));
    Client()->AddRow(PageControl3);
    TabDadosPessoais = PageControl3->AddSheet(QStringLiteral("TabDadosPessoais"), QStringLiteral("Dados Pessoais"));
    TabDocumentos = PageControl3->AddSheet(QStringLiteral("TabDocumentos"), QStringLiteral("Documentos"));
    TabIdentificacao = PageControl3->AddSheet(QStringLiteral("TabIdentificacao"), QStringLiteral("Identificação"));
    TabDependentes = PageControl3->AddSheet(QStringLiteral("TabDependentes"), QStringLiteral("Dependentes"));
    TabFotos = PageControl3->AddSheet(QStringLiteral("TabFotos"), QStringLiteral("Fotos"));
    TabReferencias = PageControl3->AddSheet(QStringLiteral("TabReferencias"), QStringLiteral("Referências"));
    TabHistoricoBloqueio = PageControl3->AddSheet(QStringLiteral("TabHistoricoBloqueio"), QStringLiteral("Histórico Bloqueio"));
    PageControl3->OnChange = [this](QObject *s) { PageControl3Change(s); };

    MontaDadosPessoais();
    MontaDocumentos();
    MontaIdentificacao();
    MontaListas();
    FirstTabField = dbeEmpresa;
    resize(1020, 680);
    RegistraListasFuncionario(QStringLiteral("Terceiro"), this);
}

TF_Entidade2_Terceiro::~TF_Entidade2_Terceiro()
{
    // Another form may have registered itself under the same name since, and its registration must
    // not be removed.
    if (ListasFuncionario(QStringLiteral("Terceiro")) == this)
        RegistraListasFuncionario(QStringLiteral("Terceiro"), nullptr);
    // FormCreate creates this window with a null owner, so this form frees it.
    if (F_Referencias)
        F_Referencias->Free();
}

// --- Layout ---------------------------------------------------------------------------------

void TF_Entidade2_Terceiro::MontaDadosPessoais()
{
    using namespace Construtores;
    Panel *p = TabDadosPessoais;
    // Gives the search fields the row's dataset when they ask for it, rather than a value read
    // while the form is being built.
    auto linha = [this] { return static_cast<DataSet *>(qryFuncionario); };
    auto maiusculas = [](Panel *pai, const char *nome, const char *rotulo, const char *coluna) {
        DBEdit *e = Campo(pai, QLatin1String(nome), QString::fromUtf8(rotulo), QLatin1String(coluna));
        e->SetCharCase(EditCharCase::UpperCase);
        return e;
    };
    // The last argument is the exit action: a change of company brings that company's FPAS with
    // it.
    dbeEmpresa = CampoPesquisa(p, Pesquisa("CODIGO_EMPRESA"), linha, [this] { CopiaFpasDaEmpresa(); });
    // The button is made inside CampoPesquisa and found by its object name, so this must follow
    // the call above. A changed naming rule would leave the pointer null, and FormShow and
    // GravaDados use it without a test.
    sbPesquisaEmpresa = findChild<SpeedButton *>(QStringLiteral("DBEdit_CODIGO_EMPRESA_Pesquisa"));
    DBEditReferencia = new DBEdit(p, QStringLiteral("DBEditReferencia"), nullptr, QStringLiteral("REFERENCIA_NUMERICA"));
    DBEditReferencia->setMaxLength(6);
    DBEditReferencia->setMaximumWidth(110);
    SpeedButton2 = new SpeedButton(p, QStringLiteral("SpeedButton2"), QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("Gerar próximo código  Referência Numérica"));
    SpeedButton2->OnClick = [this](QObject *s) { SpeedButton2Click(s); };
    p->AddRow(QStringLiteral("Referência Numérica"), Linha(p, {DBEditReferencia, SpeedButton2}));
    CampoPesquisa(p, Pesquisa("CODIGO_FUNCAO"), linha);
    // Labels and stored values pair up by position: the first, Ativo, stores "A" and the second,
    // Desligado, stores "D". Reordering one list alone would change the meaning of stored rows.
    // The other radio groups here work the same way.
    p->AddRow(new DBRadioGroup(p, QStringLiteral("rgSituacao"), QStringLiteral("Situação"),
                               {QStringLiteral("Ativo"), QStringLiteral("Desligado")}, nullptr, QStringLiteral("SITUACAO"),
                               {QStringLiteral("A"), QStringLiteral("D")}));
    maiusculas(p, "DBEdit_LocalNascimento", "Local Nascimento", "LOCAL_NASCIMENTO");
    CampoPesquisa(p, Pesquisa("UF_NASCIMENTO"), linha);
    p->AddRow(new DBRadioGroup(p, QStringLiteral("rgSexo"), QStringLiteral("Sexo"),
                               {QStringLiteral("Feminino"), QStringLiteral("Masculino")}, nullptr, QStringLiteral("SEXO"),
                               {QStringLiteral("F"), QStringLiteral("M")}));
    CampoPesquisa(p, Pesquisa("CODIGO_NACIONALIDADE"), linha);
    maiusculas(p, "DBEdit_Naturalizado", "Naturalizado", "NATURALIZADO");
    Campo<DBDateEdit>(p, QStringLiteral("DBEdit_DataChegada"), QStringLiteral("Data Chegada"), QStringLiteral("DATA_CHEGADA"));
    CampoPesquisa(p, Pesquisa("CODIGO_ESTADO_CIVIL"), linha);
    Marca(p, QStringLiteral("DBCheckBox_CasadoBrasileiro"), QStringLiteral("Casado Brasileiro(a)"), QStringLiteral("CASADO_BRASILEIRO"));
    maiusculas(p, "DBEdit_NomeConjuge", "Nome Conjuge", "NOME_CONJUGE");
    maiusculas(p, "DBEdit_NomeMae", "Nome Mãe", "NOME_MAE");
    CampoPesquisa(p, Pesquisa("CODIGO_NACIONALIDADE_MAE"), linha);
    maiusculas(p, "DBEdit_NomePai", "Nome Pai", "NOME_PAI");
    CampoPesquisa(p, Pesquisa("CODIGO_NACIONALIDADE_PAI"), linha);
    CampoPesquisa(p, Pesquisa("CODIGO_COR_RACA"), linha);
    // One list serves as both captions and stored values, so what is shown is what is saved. The
    // empty first entry lets the user clear the blood group.
    const QStringList grupos = {QString(), QStringLiteral("A"), QStringLiteral("A-"), QStringLiteral("A+"), QStringLiteral("AB"),
                                QStringLiteral("AB-"), QStringLiteral("AB+"), QStringLiteral("B"), QStringLiteral("B-"),
                                QStringLiteral("B+"), QStringLiteral("O"), QStringLiteral("O-"), QStringLiteral("O+")};
    p->AddRow(QStringLiteral("Grupo Sanguíneo"), new DBComboBox(p, QStringLiteral("cbGrupoSanguineo"), grupos, nullptr,
                                                                QStringLiteral("GRUPO_SANGUINEO"), grupos));
    DBCheckBox56 = Caixa(p, QStringLiteral("DBCheckBox56"), QStringLiteral("Possui Deficiência"), QStringLiteral("DEFICIENTE_FISICO"));
    QStringList tipos, codigos;
    // Both lists are filled in the same pass, so entry i of tipos describes entry i of codigos;
    // the combo box relies on that pairing.
    for (const auto &[codigo, descricao] : IdentificacaoFolha::TiposDeficiencia()) {
        codigos << codigo;
        tipos << descricao;
    }
    cbTipoDeficiencia = new DBComboBox(p, QStringLiteral("cbTipoDeficiencia"), tipos, nullptr, QStringLiteral("TIPO_DEFICIENCIA"),
                                       codigos);
    p->AddRow(Linha(p, {DBCheckBox56, cbTipoDeficiencia}));
    DBCheckBox56->OnClick = [this](QObject *s) { DBCheckBox56Click(s); };
    Panel *foto = Grupo(p, QStringLiteral(" Foto "));
    imgFoto = new DBImage(foto, QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(150, 180);
    imgFoto->setToolTip(QStringLiteral("Duplo click para selecionar a foto"));
    imgFoto->OnDblClick = [this](QObject *) {
        // Pending edits are saved before the photo is chosen. No row is inserted here, so without
        // a contractor the code passed on is 0.
        GravaSeEditando();
        if (LinhaFuncionario::EscolheFoto(CodigoFuncionario()))
            CarregaFoto();
    };
    foto->AddRow(imgFoto);
    Panel *assinatura = Grupo(p, QStringLiteral("Assinatura"));
    DBImage_Assinatura = new DBImage(assinatura, QStringLiteral("DBImage_Assinatura"), nullptr, QStringLiteral("ASSINATURA"));
    DBImage_Assinatura->setToolTip(QStringLiteral("Duplo click para selecionar a assinatura"));
    DBImage_Assinatura->setFixedSize(240, 90);
    DBImage_Assinatura->OnDblClick = [this](QObject *) {
        // The signature lives in a column of the contractor row itself, so a row is created when
        // there is none and then saved before the picture is chosen.
        InsereSeVazio();
        GravaSeEditando();
        LinhaFuncionario::EscolheAssinatura(*qryFuncionario, CodigoFuncionario());
    };
    assinatura->AddRow(DBImage_Assinatura);
}

void TF_Entidade2_Terceiro::MontaDocumentos()
{
    using namespace Construtores;
    Panel *d = TabDocumentos;
    auto linha = [this] { return static_cast<DataSet *>(qryFuncionario); };
    auto texto = [](Panel *pai, const char *nome, const char *rotulo, const char *coluna) {
        DBEdit *e = Campo(pai, QLatin1String(nome), QString::fromUtf8(rotulo), QLatin1String(coluna));
        e->SetCharCase(EditCharCase::UpperCase);
        return e;
    };
    DBEdit28 = texto(d, "DBEdit28", "Pis/Pasep", "NUMERO_PIS");
    // An early warning as the user leaves the field; qryFuncionarioBeforePost repeats the test and
    // is the one that blocks the save.
    DBEdit28->OnExit = [this](QObject *s) { DBEdit28Exit(s); };
    Panel *rg = Grupo(d, QStringLiteral("Carteira de Identidade"));
    // The number is shown here but cannot be typed, while the issuer, the date and the state
    // beside it can.
    Campo(rg, QStringLiteral("DBEdit_RG"), QStringLiteral("Número"), QStringLiteral("RG_INSCRICAO"))->SetReadOnly(true);
    texto(rg, "DBEdit_OrgaoEmissor", "Órgão Emissor", "ORGAO_EMISSOR_RG");
    Campo<DBDateEdit>(rg, QStringLiteral("DBEdit_DataEmissaoRG"), QStringLiteral("Data Emissão"), QStringLiteral("DATA_EMISSAO_RG"));
    CampoPesquisa(rg, Pesquisa("UF_EMISSAO_RG"), linha);
    Panel *ctps = Grupo(d, QStringLiteral("Carteira de Trabalho"));
    texto(ctps, "DBEdit_NumeroCarteira", "Número", "NUMERO_CARTEIRA_TRABALHO");
    texto(ctps, "DBEdit_SerieCarteira", "Série", "SERIE_CARTEIRA_TRABALHO");
    Campo<DBDateEdit>(ctps, QStringLiteral("DBEdit_EmissaoCarteira"), QStringLiteral("Data Emissão"),
                      QStringLiteral("DATA_EMISSAO_CARTEIRA"));
    CampoPesquisa(ctps, Pesquisa("UF_EMISSAO_CARTEIRA"), linha);
    Panel *titulo = Grupo(d, QStringLiteral("Título de Eleitor"));
    texto(titulo, "DBEdit_Titulo", "Número", "TITULO_ELEITOR");
    texto(titulo, "DBEdit_Zona", "Zona", "ZONA_TITULO_ELEITOR");
    texto(titulo, "DBEdit_Secao", "Seção", "SECAO_TITULO_ELEITOR");
    Panel *reservista = Grupo(d, QStringLiteral("Certificado Reservista"));
    texto(reservista, "DBEdit_Reservista", "Número", "NUMERO_CARTEIRA_RESERVISTA");
    texto(reservista, "DBEdit_CategoriaReservista", "Categoria", "CATEGORIA_RESERVISTA");
    Panel *cnh = Grupo(d, QStringLiteral("Carteira de Habilitação"));
    Campo(cnh, QStringLiteral("DBEdit_CNH"), QStringLiteral("CNH"), QStringLiteral("CNH"));
    Campo<DBDateEdit>(cnh, QStringLiteral("DBEdit_ValidadeCNH"), QStringLiteral("Data Validade"), QStringLiteral("DATA_VALIDADE_CNH"));
    Panel *fgts = Grupo(d, QStringLiteral("FGTS"));
    CampoPesquisa(fgts, Pesquisa("CODIGO_BANCO_FGTS"), linha);
    fgts->AddRow(QStringLiteral("Agência"),
                 Linha(fgts, {new DBEdit(fgts, QStringLiteral("DBEdit_AgenciaFgts"), nullptr, QStringLiteral("CODIGO_AGENCIA_FGTS")),
                              new DBEdit(fgts, QStringLiteral("DBEdit_DigitoAgenciaFgts"), nullptr, QStringLiteral("DIGITO_AGENCIA_FGTS"))}));
    // Built ahead of its row because the upper-case setting needs the pointer; the digit beside it
    // has no such setting and is made in place.
    auto *conta = new DBEdit(fgts, QStringLiteral("DBEdit_ContaFgts"), nullptr, QStringLiteral("CONTA_FGTS"));
    conta->SetCharCase(EditCharCase::UpperCase);
    fgts->AddRow(QStringLiteral("Conta"),
                 Linha(fgts, {conta, new DBEdit(fgts, QStringLiteral("DBEdit_DigitoContaFgts"), nullptr, QStringLiteral("DIGITO_CONTA_FGTS"))}));
    Panel *seguro = Grupo(d, QStringLiteral("Seguro"));
    CampoPesquisa(seguro, Pesquisa("ID_SEGURADORA"), linha);
    Campo(seguro, QStringLiteral("DBEdit_CodigoSeguro"), QStringLiteral("Código "), QStringLiteral("CODIGO_SEGURO"));
    Campo<DBDateEdit>(seguro, QStringLiteral("DBEdit_VigenciaSeguro"), QStringLiteral("Vigência "), QStringLiteral("DATA_VIGENCIA_SEGURO"));
}

void TF_Entidade2_Terceiro::MontaIdentificacao()
{
    using namespace Construtores;
    Panel *p = TabIdentificacao;
    auto linha = [this] { return static_cast<DataSet *>(qryFuncionario); };
    for (const char *c : {"CODIGO_GRAU_INSTRUCAO", "ID_TIPO_PAGAMENTO", "CODIGO_BANCO"})
        CampoPesquisa(p, Pesquisa(c), linha);
    p->AddRow(QStringLiteral("Agência"),
              Linha(p, {new DBEdit(p, QStringLiteral("DBEdit_Agencia"), nullptr, QStringLiteral("CODIGO_AGENCIA")),
                        new Label(p, QStringLiteral("lbDigitoAgencia"), QStringLiteral("Dígito")),
                        new DBEdit(p, QStringLiteral("DBEdit_DigitoAgencia"), nullptr, QStringLiteral("DIGITO_AGENCIA"))}));
    p->AddRow(QStringLiteral("Conta Corrente"),
              Linha(p, {new DBEdit(p, QStringLiteral("DBEdit_ContaBancaria"), nullptr, QStringLiteral("CONTA_BANCARIA")),
                        new Label(p, QStringLiteral("lbDigitoConta"), QStringLiteral("Dígito")),
                        new DBEdit(p, QStringLiteral("DBEdit_DigitoConta"), nullptr, QStringLiteral("DIGITO_CONTA_BANCARIA"))}));
    p->AddRow(new DBRadioGroup(p, QStringLiteral("rgTipoConta"), QStringLiteral("Tipo Conta"),
                               {QStringLiteral("Conta Corrente"), QStringLiteral("Conta Poupança"), QStringLiteral("Conta Salário")},
                               nullptr, QStringLiteral("TIPO_CONTA"), {QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("S")}));
    for (const char *c : {"CODIGO_VINCULO_EMPREGATICIO", "ID_CATEGORIA_TRABALHADOR"})
        CampoPesquisa(p, Pesquisa(c), linha);
}

void TF_Entidade2_Terceiro::MontaListas()
{
    using namespace Construtores;
    QWidget *barra = Barra(TabDependentes);
    B_AdicionaDependente = Botao(barra, QStringLiteral("B_AdicionaDependente"), QStringLiteral("&Adiciona"));
    B_ExcluiDependente = Botao(barra, QStringLiteral("B_ExcluiDependente"), QStringLiteral("&Exclui"));
    B_ModificaDependente = Botao(barra, QStringLiteral("B_ModificaDependente"), QStringLiteral("&Modifica"));
    B_AdicionaDependente->OnClick = [this](QObject *s) { B_AdicionaDependenteClick(s); };
    B_ModificaDependente->OnClick = [this](QObject *s) { B_ModificaDependenteClick(s); };
    B_ExcluiDependente->OnClick = [this](QObject *s) { B_ExcluiDependenteClick(s); };
    DBGrid_Dependentes = GradeDependentes(TabDependentes, qryFuncDependente);
    DBGrid_Dependentes->OnDblClick = [this](QObject *s) {
        // A double click reaches the grid even when changes are not allowed, so the button's state
        // decides.
        if (B_ModificaDependente->isEnabled())
            B_ModificaDependenteClick(s);
    };

    barra = Barra(TabFotos);
    B_AdicionaArquivo = Botao(barra, QStringLiteral("B_AdicionaArquivo"), QStringLiteral("&Adiciona"), QStringLiteral("Adiciona Arquivo"));
    B_ExcluiArquivo = Botao(barra, QStringLiteral("B_ExcluiArquivo"), QStringLiteral("&Exclui"), QStringLiteral("Exclui Arquivo"));
    B_AdicionaArquivo->OnClick = [this](QObject *s) { B_AdicionaArquivoClick(s); };
    B_ExcluiArquivo->OnClick = [this](QObject *s) { B_ExcluiArquivoClick(s); };
    DBGrid_Fotos = Grade(TabFotos, QStringLiteral("DBGrid_Fotos"), Q_Fotos);
    DBGrid_Fotos->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 360);
    // Bound to the ARQUIVO column of Q_Fotos, so the picture follows the row selected in the grid.
    imgFotos = new DBImage(TabFotos, QStringLiteral("imgFotos"), Q_Fotos, QStringLiteral("ARQUIVO"));
    imgFotos->setFixedSize(240, 180);
    imgFotos->OnDblClick = [this](QObject *s) { imgFotosDblClick(s); };
    TabFotos->AddRow(imgFotos);

    barra = Barra(TabReferencias);
    btnAdicionarReferencias = Botao(barra, QStringLiteral("btnAdicionarReferencias"), QStringLiteral("&Adiciona"));
    btnAlterarReferencias = Botao(barra, QStringLiteral("btnAlterarReferencias"), QStringLiteral("&Modifica"));
    btnExcluirReferencias = Botao(barra, QStringLiteral("btnExcluirReferencias"), QStringLiteral("&Exclui"));
    btnAdicionarReferencias->OnClick = [this](QObject *s) { btnAdicionarReferenciasClick(s); };
    btnAlterarReferencias->OnClick = [this](QObject *s) { btnAlterarReferenciasClick(s); };
    btnExcluirReferencias->OnClick = [this](QObject *s) { btnExcluirReferenciasClick(s); };
    DBGrid3 = Grade(TabReferencias, QStringLiteral("DBGrid3"), qryReferencias);
    DBGrid3->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 260);
    DBGrid3->AddColumn(QStringLiteral("DESCRICAO_REFERENCIA"), QStringLiteral("Referência"), 100);
    DBGrid3->AddColumn(QStringLiteral("FONE1"), QStringLiteral("Telefone 1"), 120);
    DBGrid3->AddColumn(QStringLiteral("FONE2"), QStringLiteral("Telefone 2"), 120);
    DBGrid3->AddColumn(QStringLiteral("OBSERVACAO_LISTA"), QStringLiteral("Observação"), 300);
    DBGrid3->OnDblClick = [this](QObject *s) { btnAlterarReferenciasClick(s); };
    // The menu items press the buttons instead of calling the handlers, so menu and button share
    // one path.
    Adiciona1->OnClick = [this](QObject *) { btnAdicionarReferencias->Click(); };
    Modifica1->OnClick = [this](QObject *) { btnAlterarReferencias->Click(); };
    Modifica1->SetEnabled(false);
    Exclui1->OnClick = [this](QObject *) { btnExcluirReferencias->Click(); };
    MenuDaGrade(this, PopupMenu2, DBGrid3);

    auto *situacao = new DBEdit(TabHistoricoBloqueio, QStringLiteral("DBEdit_SituacaoAtual"), nullptr,
                                QStringLiteral("DESCRICAO_BLOQUEIO"));
    // Shows the current block state from the contractor row; the grid below it has the past ones.
    situacao->SetReadOnly(true);
    TabHistoricoBloqueio->AddRow(QStringLiteral("Situação Atual"), situacao);
    DBGrid_Historico = Grade(TabHistoricoBloqueio, QStringLiteral("DBGrid_Historico"), qryHistorico);
    DBGrid_Historico->AddColumn(QStringLiteral("ID_HISTORICO_BLOQUEIO_TRANSP"), QStringLiteral("Chave Histórico"), 100);
    DBGrid_Historico->AddColumn(QStringLiteral("DATA_HISTORICO_BLOQUEIO"), QStringLiteral("Data Histórico"), 100);
    DBGrid_Historico->AddColumn(QStringLiteral("DATA_CRIACAO"), QStringLiteral("Data Criação"), 140);
    DBGrid_Historico->AddColumn(QStringLiteral("USUARIO_CRIACAO"), QStringLiteral("Usuário Criação"), 110);
    DBGrid_Historico->AddColumn(QStringLiteral("SITUACAO"), QStringLiteral("Situação"), 110);
    DBGrid_Historico->AddColumn(QStringLiteral("MOTIVO"), QStringLiteral("Motivo"), 300);
    // The company links are reached from the history list's menu.
    PopupEmpresas = new PopupMenu(this, QStringLiteral("PopupEmpresas"));
    PopupEmpresas->Add(QStringLiteral("sbAddEmpresa"), QStringLiteral("Adiciona"), QKeySequence(),
                       [this](QObject *s) { sbAddEmpresaClick(s); });
    PopupEmpresas->Add(QStringLiteral("sbExcEmpresa"), QStringLiteral("Exclui"), QKeySequence(),
                       [this](QObject *s) { sbExcEmpresaClick(s); });
    MenuDaGrade(this, PopupEmpresas, DBGrid_Historico);
}

// --- Opening --------------------------------------------------------------------------------

void TF_Entidade2_Terceiro::FormCreate(QObject *Sender)
{
    TF_Entidade2_Papel::FormCreate(Sender);
    // Hidden and also narrowed to 0, so the button leaves no gap. Rows are started by
    // InsereSeVazio when an action needs one.
    B_Novo->setVisible(false);
    B_Novo->setFixedWidth(0);
    PageControl3->SetActivePage(TabDadosPessoais);
    // Opens by entity alone, with code and company at 0. The child lists are opened inside the
    // same call.
    AbreQuery(IdEntidade(), 0, 0);
    F_Referencias = Form::CreateForm<TF_Entidade2_Funcionario_Referencias>(nullptr);
}

// The query is closed before its parameters change and then reopened. The two lists follow the
// opening because they take their key from the row just read; in the other order they would show
// the previous contractor's entries.
void TF_Entidade2_Terceiro::AbreQuery(double id_entidade, double codigo_re, double codigo_empresa)
{
    qryFuncionario->Close();
    qryFuncionario->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsFloat(id_entidade);
    qryFuncionario->ParamByName(QStringLiteral("CODIGO_RE")).SetAsFloat(codigo_re);
    qryFuncionario->ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetAsFloat(codigo_empresa);
    qryFuncionario->Open();
    AtualizaGridEmpresa(0);
    AtualizaGridDependente(0);
}

// 0 stands for "no contractor": the query is closed or the column is null, as in a row not yet
// numbered. Active is tested first, so IsNull is not asked of a closed query.
int TF_Entidade2_Terceiro::CodigoFuncionario() const
{
    const Field &f = qryFuncionario->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    return qryFuncionario->Active() && !f.IsNull() ? f.AsInteger() : 0;
}

namespace {

// Reloads a list for another key value and puts the cursor back. With a key column, the row whose
// key is CSeq is sought and the last row is taken when it is not found: CSeq 0 lands on the last
// row unless some row has key 0. With a null chave the cursor is not moved after the opening.
void reabre(Query *q, const char *parametro, const Variant &valor, const char *chave, int CSeq)
{
    q->Close();
    q->ParamByName(QLatin1String(parametro)).SetValue(valor);
    q->Open();
    if (chave && !q->Locate(QLatin1String(chave), Variant(CSeq)))
        q->Last();
}

} // namespace

// CSeq is the SEQUENCIAL_FUNCIONARIO_EMPRESA to return to after the reload; the calls here pass 0
// and so normally end on the last company link.
void TF_Entidade2_Terceiro::AtualizaGridEmpresa(int CSeq)
{
    reabre(qryEmpresas, "CODIGO_FUNCIONARIO", CodigoFuncionario(), "SEQUENCIAL_FUNCIONARIO_EMPRESA", CSeq);
}

void TF_Entidade2_Terceiro::AtualizaGridDependente(int CSeq)
{
    reabre(qryFuncDependente, "CODIGO_FUNCIONARIO", CodigoFuncionario(), "ID_DEPENDENTE", CSeq);
    // Change and delete need a row to act on, so they depend on the list just loaded as well as on
    // the entity. Their state is therefore set at each reload, such as the one after the last
    // dependant is deleted.
    const bool alteravel = EntidadeAtiva() && !SomenteConsulta && !qryFuncDependente->IsEmpty();
    B_ModificaDependente->setEnabled(alteravel);
    B_ExcluiDependente->setEnabled(alteravel);
}

// A filled DATA_DEMISSAO is what counts, not the SITUACAO column. A closed or empty query gives
// false.
bool TF_Entidade2_Terceiro::Demitido() const
{
    return qryFuncionario->Active() && !qryFuncionario->IsEmpty() &&
           !qryFuncionario->FieldByName(QStringLiteral("DATA_DEMISSAO")).IsNull();
}

// A contractor with a dismissal date takes no changes. PageControl3Change asks this before it
// fills the FPAS, so merely looking at such a row does not start an edit.
bool TF_Entidade2_Terceiro::AceitaAlteracoes() const
{
    return !Demitido();
}

void TF_Entidade2_Terceiro::FormShow(QObject *Sender)
{
    TF_Entidade2_Papel::FormShow(Sender);
    PageControl3->SetActivePage(TabDadosPessoais);
    // Called directly, so the photo and the FPAS are loaded even when the first tab was already
    // the active one.
    PageControl3Change(nullptr);
    AtualizaParametros();
    // Empty covers an entity with no contractor row yet; the insert state covers a row started but
    // not saved. Both still let the company be chosen.
    const bool novo = qryFuncionario->IsEmpty() || qryFuncionario->State() == DataSetState::Insert;
    const bool ativa = EntidadeAtiva() && !SomenteConsulta;
    // The company of a stored contractor row is fixed.
    dbeEmpresa->setEnabled(novo && ativa);
    sbPesquisaEmpresa->setEnabled(novo && ativa);
    // Tested again because a disabled edit cannot take the focus.
    if (novo && ativa)
        dbeEmpresa->setFocus(Qt::OtherFocusReason);
    // The two lists have different keys: references belong to the contractor's code, the block
    // history to the entity's ID. The null key column means no row is sought after the reload.
    reabre(qryReferencias, "CODIGO_FUNCIONARIO", CodigoFuncionario(), nullptr, 0);
    reabre(qryHistorico, "ID_ENTIDADE", DaEntidade("ID_ENTIDADE"), nullptr, 0);
    // The window can be left even when the entity is inactive or open for consultation.
    if (!ativa)
        B_Sair->SetEnabled(true);
    // Comes last because PageControl3Change, above, may have put the row into edit by filling the
    // FPAS.
    AtualizaGrava();
}

// "Dados Pessoais": the row's photo, and a row without an FPAS takes its company's.
void TF_Entidade2_Terceiro::PageControl3Change(QObject *)
{
    if (PageControl3->ActivePage() == TabDadosPessoais) {
        CarregaFoto();
        DataSet &q = *qryFuncionario;
        // Merely showing the tab may change the row, so the fill happens just where the user could
        // edit it and where no FPAS is stored; an existing one is kept.
        if (!q.IsEmpty() && q.FieldByName(QStringLiteral("CODIGO_FPAS")).IsNull() && AceitaAlteracoes() && EntidadeAtiva() &&
            !SomenteConsulta) {
            Consulta fpas(TerceiroSQL::FpasDaEmpresa);
            fpas.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
            fpas.Open();
            if (!fpas.IsEmpty()) {
                // A row being inserted or edited is written as it is; calling Edit is for a row
                // that is merely being viewed.
                if (!editando(&q))
                    q.Edit();
                q.FieldByName(QStringLiteral("CODIGO_FPAS")).SetValue(fpas.FieldByName(QStringLiteral("CODIGO_FPAS")).Value());
                q.FieldByName(QStringLiteral("DESCRICAO_FPAS")).SetValue(fpas.FieldByName(QStringLiteral("DESCRICAO")).Value());
            }
        }
    } else if (PageControl3->ActivePage() == TabFotos && !Q_Fotos->Active()) {
        // Opened at the first visit to the tab and kept open; the add and delete handlers reopen
        // it when its rows change.
        AbreFotos();
    }
}

void TF_Entidade2_Terceiro::AtualizaParametros()
{
    PageControl3->SetActivePage(TabDadosPessoais);
    // A row still being inserted takes code and name for the caption from the entity; a stored row
    // uses its own. With neither, the caption stays as it was.
    const bool inserindo = qryFuncionario->State() == DataSetState::Insert;
    if (inserindo)
        SetCaption(QStringLiteral("Terceiro: %1 - %2").arg(DaEntidade("CODIGO_ENTIDADE").toString(), DaEntidade("NOME").toString()));
    else if (!qryFuncionario->IsEmpty())
        SetCaption(QStringLiteral("Terceiro: %1 - %2")
                       .arg(qryFuncionario->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsString(),
                            qryFuncionario->FieldByName(QStringLiteral("NOME")).AsString()));
    // Called as if clicked, so the disability type is shown or hidden to match the row just
    // loaded.
    DBCheckBox56Click(nullptr);
}

void TF_Entidade2_Terceiro::DBCheckBox56Click(QObject *)
{
    // An empty query still counts while a row is being inserted, because the user may tick the box
    // before the first save. Active comes first, so a closed query is not read.
    const bool possui = qryFuncionario->Active() && (!qryFuncionario->IsEmpty() || editando(qryFuncionario)) &&
                        qryFuncionario->FieldByName(QStringLiteral("DEFICIENTE_FISICO")).AsInteger() != 0;
    cbTipoDeficiencia->setVisible(possui);
}

void TF_Entidade2_Terceiro::CarregaFoto()
{
    // Cleared first, so a contractor without a photo does not show the previous one's.
    imgFoto->clear();
    LinhaFuncionario::CarregaFoto(CodigoFuncionario(), imgFoto);
}

// --- A new row, the checks and the save ------------------------------------------------------

void TF_Entidade2_Terceiro::qryFuncionarioAfterInsert()
{
    DataSet &q = *qryFuncionario;
    SetCaption(QStringLiteral("Terceiro: %1 - %2").arg(DaEntidade("CODIGO_ENTIDADE").toString(), DaEntidade("NOME").toString()));
    // Fills the common starting values from the entity; the flags below are set afterwards, so
    // their 0 is what stands.
    LinhaFuncionario::NovaLinha(q, LinhaFuncionario::Entidade(), QStringLiteral("TR"), false);
    // These rights start as an explicit 0 instead of null, so a new contractor holds none of them
    // until one is granted.
    for (const char *c : {"VISUALIZA_PEDIDOS_USUARIO", "RECEBE_ADIANTAMENTO_SALARIAL", "RECEBE_HORA_EXTRA",
                          "PERMITE_ALTERAR_DATA_IMPRESSA", "CANCELAR_ORDEM_COMPRA_GADO", "CTE_PERMITIR_FATURAR",
                          "CONTRIBUI_SINDICAL", "PERMITE_INCLUIR_AGENTE"})
        q.FieldByName(QLatin1String(c)).SetAsInteger(0);
}

// Writes to the row, so it must be in insert or edit state when this is called. The name is a
// copy, held in the contractor row beside the entity's ID.
void TF_Entidade2_Terceiro::CopiaEntidade()
{
    qryFuncionario->FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(Entidade.ID);
    qryFuncionario->FieldByName(QStringLiteral("NOME")).SetAsString(Entidade.Nome);
}

// Leaving the company: its name and, with the payroll in use, its FPAS.
void TF_Entidade2_Terceiro::CopiaFpasDaEmpresa()
{
    // Leaving the field while just viewing must not touch the row, and without the payroll the
    // FPAS is not followed.
    if (!editando(qryFuncionario) || RetornaConfiguracao(QStringLiteral("utiliza_folha_pagamento")).toInt() != 1)
        return;
    Consulta fpas(TerceiroSQL::FpasDaEmpresa);
    // An empty company is searched as 0 instead of null.
    fpas.ParamByName(QStringLiteral("CODIGO_EMPRESA"))
        .SetValue(qryFuncionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).IsNull()
                      ? Variant(0)
                      : qryFuncionario->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    fpas.Open();
    // Assigned even when nothing is found: a company without an FPAS clears both columns, so the
    // previous company's does not stay. PageControl3Change differs in this, as it writes only when
    // it finds one.
    qryFuncionario->FieldByName(QStringLiteral("CODIGO_FPAS"))
        .SetValue(fpas.IsEmpty() ? Variant() : fpas.FieldByName(QStringLiteral("CODIGO_FPAS")).Value());
    qryFuncionario->FieldByName(QStringLiteral("DESCRICAO_FPAS"))
        .SetValue(fpas.IsEmpty() ? Variant() : fpas.FieldByName(QStringLiteral("DESCRICAO")).Value());
}

// Stops the post by exception: the focus is moved before Abort is thrown, because nothing after
// the throw runs. Foco may be null when the column has no control on this form.
void TF_Entidade2_Terceiro::Recusa(const QString &Mensagem, QWidget *Foco, MsgDlgType Tipo)
{
    Dialogs::MessageDlg(Mensagem, Tipo, mbOK);
    FocaControle(Foco);
    throw Abort();
}

// Looks the entity's CPF or CNPJ up in a query borrowed from the detail window, so any earlier
// result held there is replaced. Without that window the answer is false, and the checks that
// depend on it are skipped.
bool TF_Entidade2_Terceiro::ProprietarioVeiculo() const
{
    if (!F_Entidade2_Detalhe)
        return false;
    Query *p = F_Entidade2_Detalhe->Q_Proprietario;
    p->Close();
    p->ParamByName(QStringLiteral("CPF_CNPJ")).SetAsString(DaEntidade("CPF_CNPJ").toString());
    p->Open();
    return !p->IsEmpty();
}

// Runs before each post of the contractor row, and any refusal throws, which leaves the row in
// edit for the user to correct. The order matters: the company is required first because the next
// check searches by it, and the keys are derived before the disability type is examined.
void TF_Entidade2_Terceiro::qryFuncionarioBeforePost()
{
    DataSet &q = *qryFuncionario;
    auto texto = [&q](const char *coluna) { return q.FieldByName(QLatin1String(coluna)).AsString(); };
    auto valor = [&q](const char *coluna) { return q.FieldByName(QLatin1String(coluna)).Value(); };
    if (valor("CODIGO_EMPRESA").isNull()) {
        Dialogs::MessageBox(QStringLiteral("Preencha o campo código da empresa."), QStringLiteral("Campo não preenchido!"),
                            MsgDlgType::Warning, mbOK);
        PageControl3->SetActivePage(TabDadosPessoais);
        FocaControle(dbeEmpresa);
        throw Abort();
    }
    // 1. Not while the person is an active employee of the company.
    if (q.State() == DataSetState::Insert) {
        // Asked at insert alone, because the company of a stored row no longer changes.
        Consulta ativo(TerceiroSQL::FuncionarioAtivoNaEmpresa);
        for (const char *c : {"ID_ENTIDADE", "CODIGO_EMPRESA", "CODIGO_FUNCIONARIO"})
            ativo.ParamByName(QLatin1String(c)).SetValue(valor(c));
        ativo.Open();
        if (ativo.FieldByName(QStringLiteral("QTDE")).AsInteger() > 0) {
            // The tab is brought forward before Recusa, since a control on a hidden page cannot
            // take the focus.
            PageControl3->SetActivePage(TabDadosPessoais);
            Recusa(QStringLiteral("O Funcionário: %1 - %2 já cadastrado para empresa %3 - %4!")
                       .arg(texto("CODIGO_FUNCIONARIO"), texto("NOME"), texto("CODIGO_EMPRESA"), texto("RAZAO_SOCIAL_EMPRESA")),
                   dbeEmpresa);
        }
    }
    // 2. The numeric reference belongs to one person.
    {
        Consulta ref(TerceiroSQL::MesmaReferencia);
        ref.ParamByName(QStringLiteral("REFERENCIA_NUMERICA")).SetValue(valor("REFERENCIA_NUMERICA"));
        ref.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(valor("ID_ENTIDADE"));
        ref.Open();
        // Any row found is a conflict; the code and name in the message are those of the holder
        // found, not of the row being saved.
        if (!ref.IsEmpty()) {
            PageControl3->SetActivePage(TabDadosPessoais);
            Recusa(QStringLiteral("A Referência Numérica %1 ,  já está cadastrada para o funcionário: %2 - %3!")
                       .arg(texto("REFERENCIA_NUMERICA"), ref.FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsString(),
                            ref.FieldByName(QStringLiteral("NOME")).AsString()),
                   dbeEmpresa);
        }
    }
    // 3. A driver's address and CNH, when the commercial parameters ask for them.
    const QString motorista = RetornaConfiguracao(QStringLiteral("CODIGO_FUNCAO_MOTORISTA")).toString();
    // Compared as text: a configured "15" matches function 15, while "015" would not. A contractor
    // in any other function skips the block.
    if (motorista == texto("CODIGO_FUNCAO")) {
        // The requirement is read for the company given by RetornaEmpresa(), not for the one in
        // the row.
        Consulta p(FuncionarioSQL::DriverObrigatorio);
        p.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(RetornaEmpresa());
        p.Open();
        if (!p.IsEmpty() && p.FieldByName(QStringLiteral("OBRIGATORIO")).AsInteger() == 1) {
            // The address has no control on these tabs, so no focus target is given; the CNH has
            // one and is found by its object name.
            if (texto("ENDERECO").trimmed().isEmpty())
                Recusa(QStringLiteral("É obrigatório informar Endereço quando parâmetro Comercial obriga validar os dados do motorista!"),
                       nullptr);
            if (texto("CNH").trimmed().isEmpty())
                Recusa(QStringLiteral("É obrigatório informar CNH quando parâmetro Comercial obriga validar os dados do motorista!"),
                       findChild<QWidget *>(QStringLiteral("DBEdit_CNH")));
        }
    }
    // 4. The rights that only count with another, and the keys of the codes.
    LimpaDireitosDependentes(q, PagamentoOrcamentoMarcado(valor("APROVACAO_ORCAMENTO")));
    // Changes the row from inside BeforePost, so the derived keys are written in the same post as
    // the codes they come from.
    IdentificacaoFolha::DerivaChaves(q);
    // 5. The disability type goes with a disability.
    const QString deficiencia = IdentificacaoFolha::ConfereDeficiencia(q);
    if (!deficiencia.isEmpty())
        Recusa(deficiencia, cbTipoDeficiencia);
    // 6. A PIS the database rejects is not stored.
    if (!LinhaFuncionario::PisValido(texto("NUMERO_PIS")))
        Recusa(QStringLiteral("Número do PIS/PASEP Inválido!"), DBEdit28, MsgDlgType::Error);
    // 8. A vehicle owner needs the mother's name.
    if (texto("NOME_MAE").trimmed().isEmpty() && ProprietarioVeiculo())
        Recusa(QStringLiteral("É Necessário Informar o Nome da Mãe!"), findChild<QWidget *>(QStringLiteral("DBEdit_NomeMae")),
               MsgDlgType::Error);
    // 9. The insurer must exist.
    if (LinhaFuncionario::SeguradoraDesconhecida(valor("ID_SEGURADORA")))
        Recusa(QStringLiteral("ATENÇÃO! Seguradora não localizada. Por favor verifique."),
               findChild<QWidget *>(QStringLiteral("DBEdit_ID_SEGURADORA")), MsgDlgType::Error);
}

// The base class's result is dropped and true is returned; GravaSeEditando does not read it. A
// refusal during the post travels as an exception.
bool TF_Entidade2_Terceiro::GravaDados()
{
    LinhaFuncionario::GravaComMensagem([this] { TF_Entidade2_Papel::GravaDados(); });
    LinhaFuncionario::ConfirmaGravacao(Banco(), *qryFuncionario);
    // From here the row is stored and its company fixed, so the edit and its search button are
    // locked without waiting for the next FormShow.
    dbeEmpresa->setEnabled(false);
    sbPesquisaEmpresa->setEnabled(false);
    return true;
}

// The state is tested too, because a row still being inserted can leave the query counting as
// empty, and a second Insert would start over. The insert fires qryFuncionarioAfterInsert, which
// fills in the starting values.
void TF_Entidade2_Terceiro::InsereSeVazio()
{
    if (qryFuncionario->IsEmpty() && qryFuncionario->State() != DataSetState::Insert)
        qryFuncionario->Insert();
}

// Does nothing for a row that is just being viewed. Callers run it before opening a child window,
// and an Abort from the checks then keeps that window from opening.
void TF_Entidade2_Terceiro::GravaSeEditando()
{
    if (editando(qryFuncionario))
        GravaDados();
}

// Warns and returns the focus without throwing. It reads the text in the control, which may not
// have reached the column yet.
void TF_Entidade2_Terceiro::DBEdit28Exit(QObject *)
{
    if (!LinhaFuncionario::PisValido(DBEdit28->text())) {
        Dialogs::MessageDlg(QStringLiteral("Número do PIS/PASEP Inválido!"), MsgDlgType::Error, mbOK);
        FocaControle(DBEdit28);
    }
}

void TF_Entidade2_Terceiro::SpeedButton2Click(QObject *)
{
    Consulta emUso(TerceiroSQL::ReferenciasEmUso);
    emUso.Open();
    // Finds the lowest free number by walking the used ones in step with a counter: 1, 2, 4 stops
    // at 4 with 3 free, 1, 2, 3 runs out and gives 4, and an empty list gives 1. This relies on
    // the query returning distinct numbers in ascending order from 1.
    std::int64_t proximo = 1;
    for (; !emUso.Eof(); emUso.Next()) {
        if (emUso.FieldByName(QStringLiteral("REFERENCIA_NUMERICA")).AsFloat() != double(proximo))
            break;
        ++proximo;
    }
    // The row must be open for writing: with no row one is inserted, which already allows it; a
    // stored row is put into edit.
    if (!editando(qryFuncionario)) {
        InsereSeVazio();
        if (!editando(qryFuncionario))
            qryFuncionario->Edit();
    }
    // The number is just placed in the row, not reserved; the duplicate check at the post decides
    // whether it can be kept.
    qryFuncionario->FieldByName(QStringLiteral("REFERENCIA_NUMERICA")).SetAsLargeInt(proximo);
    FocaControle(DBEditReferencia);
}

// --- Closing --------------------------------------------------------------------------------

void TF_Entidade2_Terceiro::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Entidade2_Papel::FormClose(Sender, Action);
    // The base class may keep the window open; the warnings and the closing steps then wait for a
    // close that goes through.
    if (Action == CloseAction::None)
        return;
    // A vehicle owner is told which references are missing; the window closes anyway.
    if (!qryFuncionario->IsEmpty() && ProprietarioVeiculo()) {
        bool pessoal = false;
        bool comercial = false;
        // Read again from the database, so the test covers the references as stored and not a list
        // left from earlier.
        reabre(qryReferencias, "CODIGO_FUNCIONARIO", CodigoFuncionario(), nullptr, 0);
        for (qryReferencias->First(); !qryReferencias->Eof(); qryReferencias->Next()) {
            const QString r = qryReferencias->FieldByName(QStringLiteral("REFERENCIA")).AsString();
            // Each flag stays true once set, so one reference of each type is enough, in any
            // order. A contractor with personal references alone gets just the commercial warning.
            pessoal = pessoal || r == QLatin1String("P");
            comercial = comercial || r == QLatin1String("C");
        }
        if (!pessoal)
            Dialogs::MessageDlg(QStringLiteral("É Necessário Informar uma Referência do Tipo Pessoal na Aba Referências!"),
                                MsgDlgType::Error, mbOK);
        if (!comercial)
            Dialogs::MessageDlg(QStringLiteral("É Necessário Informar uma Referência do Tipo Comercial na Aba Referências!"),
                                MsgDlgType::Error, mbOK);
    }
    PageControl3->SetActivePage(TabDadosPessoais);
    qryEmpresas->Close();
}

// --- Dependants and company links -------------------------------------------------------------

void TF_Entidade2_Terceiro::B_AdicionaDependenteClick(QObject *)
{
    // The handler can be called without the button, so its state is tested here as well.
    if (!B_AdicionaDependente->isEnabled())
        return;
    // A dependant is stored under the contractor's code, so the row is created if needed and saved
    // before the code is read.
    InsereSeVazio();
    GravaSeEditando();
    // 0 asks for a new dependant; B_ModificaDependenteClick passes an existing ID_DEPENDENTE
    // instead.
    MostraDependente(QStringLiteral("Terceiro"), CodigoFuncionario(), 0);
}

void TF_Entidade2_Terceiro::B_ModificaDependenteClick(QObject *)
{
    if (!B_ModificaDependente->isEnabled() || qryFuncDependente->IsEmpty())
        return;
    // No insert is needed here: a listed dependant already belongs to a stored contractor.
    GravaSeEditando();
    MostraDependente(QStringLiteral("Terceiro"), CodigoFuncionario(),
                     qryFuncDependente->FieldByName(QStringLiteral("ID_DEPENDENTE")).AsInteger());
}

void TF_Entidade2_Terceiro::B_ExcluiDependenteClick(QObject *)
{
    // The last argument reloads the list after the deletion and so also sets the change and delete
    // buttons again, which matters when the last dependant goes.
    LinhaFuncionario::ExcluiDaLista(B_ExcluiDependente, *qryFuncDependente, CodigoFuncionario(), FuncionarioSQL::ExcluiDependente,
                                    "NOME", "ID_DEPENDENTE", [this] { AtualizaGridDependente(0); });
}

void TF_Entidade2_Terceiro::sbAddEmpresaClick(QObject *)
{
    InsereSeVazio();
    GravaSeEditando();
    // Read after the save and copied, so the function below carries the number itself and does not
    // read the form again.
    const int codigo = CodigoFuncionario();
    MostraDetalheFuncionario<TF_Entidade2_Funcionario_Empresa>([codigo](TF_Entidade2_Funcionario_Empresa *j) {
        j->PreparaDetalhe(codigo, 0, true);
        j->Entidade = QStringLiteral("Terceiro");
    });
}

void TF_Entidade2_Terceiro::sbExcEmpresaClick(QObject *)
{
    if (!qryEmpresas->Active() || qryEmpresas->IsEmpty())
        return;
    if (Dialogs::MessageBox(QStringLiteral("Deseja excluir esta linha (%1)?")
                                .arg(qryEmpresas->FieldByName(QStringLiteral("RAZAO_SOCIAL")).AsString().trimmed()),
                            QStringLiteral("Mensagem"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // Deletes by contractor and company together, taking the company from the row selected in
    // qryEmpresas, so the cursor must not move between the question and this point.
    Consulta exclui(FuncionarioSQL::ExcluiEmpresa);
    exclui.ParamByName(QStringLiteral("CODIGO_FUNCIONARIO")).SetAsInteger(CodigoFuncionario());
    exclui.ParamByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(qryEmpresas->FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value());
    {
        // The inner block ends the savepoint before the list is reloaded. If the deletion throws,
        // Release is not reached and the reload is skipped.
        ScopedSavepoint ponto(Banco(), QStringLiteral("exclui_empresa"));
        exclui.ExecSQL();
        ponto.Release();
    }
    AtualizaGridEmpresa(0);
}

// --- References -----------------------------------------------------------------------------

void TF_Entidade2_Terceiro::btnAdicionarReferenciasClick(QObject *)
{
    if (!btnAdicionarReferencias->isEnabled())
        return;
    InsereSeVazio();
    GravaAntesDoFilho();
    // Reopened after the save because the code may have been 0 when the list was last loaded, and
    // new references take their code from the saved row.
    reabre(qryReferencias, "CODIGO_FUNCIONARIO", CodigoFuncionario(), nullptr, 0);
    F_Referencias->NovoRegistro(qryReferencias);
    // Reloaded after the window closes, whatever was done there, so the grid shows what is stored.
    reabre(qryReferencias, "CODIGO_FUNCIONARIO", CodigoFuncionario(), nullptr, 0);
}

void TF_Entidade2_Terceiro::btnAlterarReferenciasClick(QObject *)
{
    if (!btnAlterarReferencias->isEnabled() || !qryReferencias->Active() || qryReferencias->IsEmpty())
        return;
    GravaAntesDoFilho();
    // Kept before the window opens because the reload loses the cursor; reabre uses it to return
    // to the same reference.
    const Variant chave = qryReferencias->FieldByName(QStringLiteral("ID_FUNCIONARIO_REFERENCIA")).Value();
    F_Referencias->AlteraRegistro(qryReferencias);
    reabre(qryReferencias, "CODIGO_FUNCIONARIO", CodigoFuncionario(), "ID_FUNCIONARIO_REFERENCIA", chave.toInt());
}

// Deleted at once, without a question.
void TF_Entidade2_Terceiro::btnExcluirReferenciasClick(QObject *)
{
    if (!btnExcluirReferencias->isEnabled() || !qryReferencias->Active() || qryReferencias->IsEmpty())
        return;
    // A half-made edit of the row is given up first, so that the deletion starts from a row in
    // browse state.
    if (editando(qryReferencias))
        qryReferencias->Cancel();
    // Takes the row out of the list as a pending change; aplica is what writes it to the database.
    qryReferencias->Delete();
    try {
        aplica(qryReferencias);
    } catch (...) {
        // Brings the deleted row back into the list, since the database kept it, and then passes
        // the error on.
        qryReferencias->CancelUpdates();
        throw;
    }
}

// --- Pictures -------------------------------------------------------------------------------

void TF_Entidade2_Terceiro::AbreFotos()
{
    // Photos are keyed by the entity's CODIGO_ENTIDADE, not by CodigoFuncionario().
    // B_AdicionaArquivoClick stores the same value in ID_FUNCIONARIO; if the two differed, a new
    // photo would not appear in the list.
    reabre(Q_Fotos, "ID_FUNCIONARIO", DaEntidade("CODIGO_ENTIDADE"), nullptr, 0);
}

void TF_Entidade2_Terceiro::B_AdicionaArquivoClick(QObject *)
{
    if (!B_AdicionaArquivo->isEnabled())
        return;
    InsereSeVazio();
    GravaSeEditando();
    const QString arquivo = Dialogs::OpenFileName(
        QStringLiteral("Foto"),
        QStringLiteral("JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg;|TeeChart (JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
                       "Bitmap (*.bmp)|*.bmp"));
    const QString nome = QFileInfo(arquivo).fileName();
    // An empty path has an empty file name, so it ends here with the message, before any row is
    // added.
    if (nome.trimmed().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral(" Arquivo inválido! "), MsgDlgType::Error, mbOK);
        return;
    }
    try {
        // Append needs an open query, and this handler can run before the photos tab has been
        // visited.
        if (!Q_Fotos->Active())
            AbreFotos();
        Q_Fotos->Append();
        Q_Fotos->FieldByName(QStringLiteral("ID_FUNCIONARIO_ARQUIVO"))
            .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_RH.SQ_FUNCIONARIO_ARQUIVO"))));
        Q_Fotos->FieldByName(QStringLiteral("ID_FUNCIONARIO")).SetValue(DaEntidade("CODIGO_ENTIDADE"));
        // Stores the bare file name, extension included and folder dropped; imgFotosDblClick later
        // passes it on when opening the picture.
        Q_Fotos->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(nome);
        Q_Fotos->FieldByName(QStringLiteral("DATA_CRIACAO")).SetAsDateTime(RetornaDataHoraServidor());
        CarregaImagemCampo(Q_Fotos, QStringLiteral("ARQUIVO"), arquivo);
        Q_Fotos->Post();
        aplica(Q_Fotos);
    } catch (const std::exception &) {
        // A failure before Post leaves a row in insert state, which must be cancelled first. A
        // failure in aplica comes after Post, with the query back in browse, and there
        // CancelUpdates is what drops the row.
        if (Q_Fotos->State() != DataSetState::Browse)
            Q_Fotos->Cancel();
        Q_Fotos->CancelUpdates();
        Dialogs::MessageDlg(QStringLiteral("Erro ao Carregar Arquivo!"), MsgDlgType::Error, mbOK);
    }
    // Reopened after success and failure alike, so the grid shows the stored photos.
    AbreFotos();
}

void TF_Entidade2_Terceiro::B_ExcluiArquivoClick(QObject *)
{
    if (!B_ExcluiArquivo->isEnabled() || !Q_Fotos->Active() || Q_Fotos->IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir o arquivo?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    // Deleted by key with a separate statement, which Q_Fotos does not notice, so the list is
    // reopened afterwards to drop the row.
    Consulta exclui(FuncionarioSQL::ExcluiArquivo);
    exclui.ParamByName(QStringLiteral("ID_FUNCIONARIO_ARQUIVO"))
        .SetValue(Q_Fotos->FieldByName(QStringLiteral("ID_FUNCIONARIO_ARQUIVO")).Value());
    exclui.ExecSQL();
    AbreFotos();
}

// The picture opened with the desktop: its stored name comes from whoever
// added it, so only the base name is used, in the private folder, and only
// a document is opened.
void TF_Entidade2_Terceiro::imgFotosDblClick(QObject *)
{
    if (!Q_Fotos->Active() || Q_Fotos->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("Não há foto a ser exbida, cadastre ao menos uma!"), MsgDlgType::Error, mbOK);
        return;
    }
    // Name and bytes come from the current row of Q_Fotos, the one whose picture was
    // double-clicked.
    LinhaFuncionario::AbreArquivoGuardado(Q_Fotos->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                          Q_Fotos->FieldByName(QStringLiteral("ARQUIVO")).AsBytes(), this);
}
