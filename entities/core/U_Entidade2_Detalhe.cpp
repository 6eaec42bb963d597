/*
 * Runs the detail window in which one entity is registered or changed, together with its roles,
 * e-mail rows and phone rows. FormCreate reads the configuration and the role type ids,
 * PreparaDetalhe then loads the entity and its role queries and opens a transaction, and FormShow
 * adapts the screen to the person type and the user's rights. Edits stay cached in the datasets
 * until AplicaEntidade writes the entity and copies it into its role rows behind a savepoint,
 * while list rows are written as soon as they are posted. The checks run on leaving a field and
 * again before Post; a refusal shows its message and throws Abort, which callers let pass.
 * FormClose finally commits the whole transaction, or rolls it back for a view, so nothing may use
 * the role queries or config_ before the opening steps have run.
 */
#include "entities/core/U_Entidade2_Detalhe.h"
#include "foundation/forms/U_Erro.h"
#include "foundation/GanchosRegistrados.h"

#include "entities/core/EntidadeSQL.h"
#include "entities/core/JanelasPapeis.h"
#include "entities/core/U_CepCadastro.h"
#include "entities/core/U_Entidade2.h"
#include "entities/core/U_Entidade2_Cliente_EnderecoR.h"
#include "entities/core/U_Historico_Entidade.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/forms/U_Login_Confirmacao.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "integrations/U_CEP.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

// Points at the window without owning it. FormDestroy sets it back to null, but just when it still
// points at the window being destroyed, so a newer window's pointer survives.
TF_Entidade2_Detalhe *F_Entidade2_Detalhe = nullptr;

namespace {

// The hook lives in a function-local static, which is built on first use. A registration made
// during static initialisation of another source file therefore finds it ready. It starts empty,
// and AntesDeGravar tests it before calling it.
AtualizacaoDocumentoPecuarista &atualizacaoPecuarista()
{
    static AtualizacaoDocumentoPecuarista a;
    return a;
}

// The module's record of the entity as last saved (the copies into the role rows).
TEntidade EntidadeGravada;

// Looks the connection up by name at each call and throws when it is missing, so callers can use
// the reference without a test of their own.
Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    return *db;
}


// One value of a statement on Data_Base with the given binds.
Variant valorConsulta(const QString &sql, const std::vector<std::pair<const char *, Variant>> &binds)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(sql);
    for (const auto &[nome, valor] : binds)
        q.ParamByName(QLatin1String(nome)).SetValue(valor);
    q.Open();
    // No row gives a null Variant, and each caller decides what that means:
    // Verifica_Permissao_Manutencao_Agente takes it as no permission, while the CNPJ check in
    // ValidaCPF_CNPJ refuses just the answer "N" and so accepts it.
    return q.IsEmpty() ? Variant() : q.Fields(0).Value();
}

// A TRecusa is filled in the order message, type, field, title. The callers that leave the title
// as {} go through the first branch; those that give "Mensagem" get the titled box.
ModalResult mostra(const TRecusa &r)
{
    if (r.Titulo.isEmpty())
        return Dialogs::MessageDlg(r.Mensagem, r.Tipo, mbOK);
    return Dialogs::MessageBox(r.Mensagem, r.Titulo, r.Tipo, mbOK);
}

// Accepts null, because ControleDoCampo returns null when no control is bound to the field. Hidden
// and disabled controls are skipped too, so a refusal about a field absent from the current layout
// still ends normally.
void focaSePuder(QWidget *w)
{
    if (w && w->isEnabled() && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

// Turns free text into a quoted SQL identifier by doubling the quotes inside it: Reg "A" becomes
// "Reg ""A""". Without the doubling, a quote in a configured title would end the identifier early.
QString identificadorSql(const QString &titulo)
{
    QString t = titulo;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

// The caption of a panel's row.
QLabel *rotuloDaLinha(Panel *p, QWidget *controle)
{
    // The control has to be the very widget given to AddRow. For a row of several controls that is
    // the container made by Linha; asking with an inner edit gives null, and the callers use the
    // label later without a test.
    auto *f = qobject_cast<QFormLayout *>(p->layout());
    return f ? qobject_cast<QLabel *>(f->labelForField(controle)) : nullptr;
}

// Background greys for locked fields: CorMenu is used for the document, the city and the state,
// Cor3DLight for the entity code.
const QColor CorMenu(0xF0, 0xF0, 0xF0);
const QColor Cor3DLight(0xE3, 0xE3, 0xE3);

// Changes just the Base colour, the background behind the text. It starts from the widget's
// current palette because setPalette takes a whole palette, and the other colours have to be
// carried over.
void pinta(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    w->setPalette(p);
}

// Shows a window modally and releases it, also when an exception passes.
void mostraLiberando(Form *janela)
{
    struct Libera {
        Form *f;
        ~Libera() { f->Free(); }
    } libera{janela};
    janela->ShowModal();
}

// Names the role when one is given: the base text, then ` em "` with the role's legend and a
// closing quote, then a full stop. Without a role the base text just gets its full stop.
QString TextoFalhaCommitParcial(std::optional<PapelEntidade> Papel)
{
    QString t = QString::fromUtf8(TextosEntidade::ProblemaCommitParcial);
    if (Papel)
        t += QStringLiteral(" em \"%1\"").arg(QString::fromUtf8(DadosPapel(*Papel).Legenda));
    return t + u'.';
}

} // namespace

void RegistraAtualizacaoDocumentoPecuarista(AtualizacaoDocumentoPecuarista Atualizacao)
{
    if (Atualizacao)
        MarcaGanchoRegistrado(QStringLiteral("AtualizacaoDocumentoPecuarista"));
    // The move comes after the test above because a moved-from function has no defined content.
    // Passing an empty function removes the hook, and the document change in AntesDeGravar then
    // goes through without it.
    atualizacaoPecuarista() = std::move(Atualizacao);
}

// --- Construction ----------------------------------------------------------------------------

Query *TF_Entidade2_Detalhe::NovaConsulta(const QString &Nome, const QString &Sql)
{
    // The window is handed over as the query's owner, which is why nothing in this code deletes
    // one of these queries by hand.
    auto *q = new Query(QStringLiteral("Data_Base"), this);
    q->setObjectName(Nome);
    q->SQL.SetText(Sql);
    return q;
}

// The order matters: the queries come first because the controls are bound to them, then the
// sheets, and LigaEventos last because it attaches handlers to both.
TF_Entidade2_Detalhe::TF_Entidade2_Detalhe(QWidget *Owner) : TF_DetailGrid2(Owner)
{
    setObjectName(QStringLiteral("TF_Entidade2_Detalhe"));
    SetCaption(QStringLiteral("Entidade Detalhe"));

    qryEntidade = NovaConsulta(QStringLiteral("qryEntidade"), QString::fromUtf8(EntidadeSQL::Entidade));
    // The update object receives its statements before it is attached. With cached updates a Post
    // changes just the copy in memory; the database sees the row when GravaEntidade calls
    // ApplyUpdates. That gap is what lets the entity and its role copies be written together.
    ComandosDaTabela(EntidadeSQL::TabelaEntidade).Aplica(usqlEntidade);
    qryEntidade->SetUpdateObject(&usqlEntidade);
    qryEntidade->SetCachedUpdates(true);
    Q_ConfigKavro = NovaConsulta(QStringLiteral("Q_ConfigKavro"), QString::fromUtf8(SQL_CONFIG_ENTIDADE));
    Q_Parametro_Setup = NovaConsulta(QStringLiteral("Q_Parametro_Setup"), QString::fromUtf8(EntidadeSQL::ParametroSetup));
    qryLocalizaEnderecoClientes = NovaConsulta(QStringLiteral("qryLocalizaEnderecoClientes"),
                                               QString::fromUtf8(EntidadeSQL::LocalizaEnderecoClientes));
    Q_Proprietario = NovaConsulta(QStringLiteral("Q_Proprietario"), QString::fromUtf8(EntidadeSQL::Proprietario));
    qrySetupEntidade = NovaConsulta(QStringLiteral("qrySetupEntidade"), QString::fromUtf8(EntidadeSQL::SetupEntidade));
    // Pairs each member with a role record by position, so this list and PapeisEntidade() must
    // keep the same order and length. A role added to one alone would put the wrong statement into
    // a query or run past the array.
    Query **papeis[] = {&qryCliente, &qryRepresentante, &qryFornecedor, &qryTransportadora, &qryPecuarista,
                        &qryAssessorPecuario, &qryFuncionario, &qry_Cooperado, &qryTerceiro};
    for (std::size_t i = 0; i < PapeisEntidade().size(); ++i)
        *papeis[i] = NovaConsulta(QString::fromLatin1(PapeisEntidade()[i].NomeConsulta),
                                  QString::fromUtf8(PapeisEntidade()[i].Consulta));

    Q_Email = NovaConsulta(QStringLiteral("Q_Email"), QString::fromUtf8(EntidadeSQL::Email));
    ComandosDaTabela(EntidadeSQL::TabelaEmail).Aplica(Upd_Email);
    Q_Email->SetUpdateObject(&Upd_Email);
    // Same caching as the entity, but with a shorter wait: AplicaLista sends the change right
    // after each Post or Delete, inside the window's transaction.
    Q_Email->SetCachedUpdates(true);
    Q_TipoEmail = NovaConsulta(QStringLiteral("Q_TipoEmail"), QString::fromUtf8(EntidadeSQL::TipoEmail));
    Q_Telefones = NovaConsulta(QStringLiteral("Q_Telefones"), QString::fromUtf8(EntidadeSQL::Telefones));
    ComandosDaTabela(EntidadeSQL::TabelaTelefones).Aplica(Upd_Telefones);
    Q_Telefones->SetUpdateObject(&Upd_Telefones);
    Q_Telefones->SetCachedUpdates(true);

    B_Historico = AddButton(QStringLiteral("B_Historico"), QStringLiteral("&Histórico"),
                            QStringLiteral("Histórico de alterações da entidade"));
    B_Historico->OnClick = [this](QObject *s) { B_HistoricoClick(s); };
    MarcaSoLeitura(B_Historico); // the change history is read in a view too
    B_Bloquear = AddButton(QStringLiteral("B_Bloquear"), QStringLiteral("&Inativar"),
                           QStringLiteral("Ativa ou inativa a entidade"));
    B_Bloquear->OnClick = [this](QObject *s) { B_BloquearClick(s); };

    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    tsDados = PageControl1->AddSheet(QStringLiteral("tsDados"), QStringLiteral("Dados"));
    tsEmail = PageControl1->AddSheet(QStringLiteral("tsEmail"), QStringLiteral("E&mail"));
    tsTelefones = PageControl1->AddSheet(QStringLiteral("tsTelefones"), QStringLiteral("&Telefones"));
    MontaDados();
    MontaEmail();
    MontaTelefones();
    LigaEventos();
    MainTable = qryEntidade;
    // Set after the sheets are built, since MontaDados is what creates dbeCPF_CNPJ.
    FirstTabField = dbeCPF_CNPJ;
    resize(745, 640);
}

TF_Entidade2_Detalhe::~TF_Entidade2_Detalhe() = default;

// Rows appear in the order in which they are added. Several captions are kept in members because
// AplicaLayoutTipoPessoa rewrites or hides them when the person type changes. Controls that share
// a row are wrapped by Linha, and the row then belongs to that wrapper.
void TF_Entidade2_Detalhe::MontaDados()
{
    using namespace Construtores;
    DataSet *e = qryEntidade;
    auto edita = [&](const char *nome, const char *coluna) {
        return new DBEdit(tsDados, QString::fromLatin1(nome), e, QString::fromLatin1(coluna));
    };
    auto rotulo = [&](const char *nome, const QString &texto) { return new Label(tsDados, QString::fromLatin1(nome), texto); };

    lbInativa = new Label(tsDados, QStringLiteral("lbInativa"), QStringLiteral("ENTIDADE INATIVADA"));
    lbInativa->setStyleSheet(QStringLiteral("QLabel { background: #d00000; color: white; font-weight: bold; padding: 4px; }"));
    lbInativa->setAlignment(Qt::AlignCenter);
    lbInativa->setVisible(false);
    tsDados->AddRow(lbInativa);

    // Captions and stored values are matched by position: the first choice writes J, the second F
    // and the third E to TIPO_ENTIDADE. Tipo() reads these letters, and most of the layout and the
    // checks depend on them.
    dbrgFormaJuridica = new DBRadioGroup(tsDados, QStringLiteral("dbrgFormaJuridica"), QString(),
                                         {QStringLiteral("Pessoa Jurídica"), QStringLiteral("Pessoa Física"),
                                          QStringLiteral("Exterior")},
                                         e, QStringLiteral("TIPO_ENTIDADE"),
                                         {QStringLiteral("J"), QStringLiteral("F"), QStringLiteral("E")});
    dbeCodigo = edita("dbeCodigo", "CODIGO_ENTIDADE");
    dbeCodigo->setMaximumWidth(90);
    tsDados->AddRow(QStringLiteral("Código"), Linha(tsDados, {dbeCodigo, dbrgFormaJuridica}));

    dbeCPF_CNPJ = edita("dbeCPF_CNPJ", "CPF_CNPJ");
    dbeCPF_CNPJ->setMinimumWidth(170);
    sbPesquisaCPF_CNPJ = new SpeedButton(tsDados, QStringLiteral("sbPesquisaCPF_CNPJ"), QStringLiteral("..."));
    sbPesquisaCPF_CNPJ->SetHint(QStringLiteral("Pesquisa CPF/CNPJ existente"));
    lbRG_IE = rotulo("lbRG_IE", QStringLiteral("Inscrição Estadual"));
    dbeRG_IE = edita("dbeRG_IE", "RG_INSCRICAO");
    cbDocumentoTemporario = Caixa(tsDados, QStringLiteral("cbDocumentoTemporario"), QStringLiteral("Doc. Temporário"),
                                  QStringLiteral("DOCUMENTO_TEMPORARIO"));
    cbDocumentoTemporario->DataLink().Bind(e, QStringLiteral("DOCUMENTO_TEMPORARIO"));
    QWidget *documento = Linha(tsDados, {dbeCPF_CNPJ, sbPesquisaCPF_CNPJ, lbRG_IE, dbeRG_IE, cbDocumentoTemporario});
    tsDados->AddRow(QStringLiteral("CNPJ"), documento);
    // The wrapper is passed here, not dbeCPF_CNPJ, because the wrapper is the row's field. The
    // label is kept since its text changes with the person type.
    lbCPF_CNPJ = rotuloDaLinha(tsDados, documento);

    lbNumeroRG = rotulo("lbNumeroRG", QStringLiteral("RG"));
    dbeNumeroRG = edita("dbeNumeroRG", "NUMERO_RG");
    dbeInscricaoMunicipal = edita("dbeInscricaoMunicipal", "INSCRICAO_MUNICIPAL");
    tsDados->AddRow(QStringLiteral("Inscrição Municipal"),
                    Linha(tsDados, {dbeInscricaoMunicipal, lbNumeroRG, dbeNumeroRG}));

    dbeRazaoSocial = edita("dbeRazaoSocial", "NOME");
    dbeRazaoSocial->SetCharCase(EditCharCase::UpperCase);
    tsDados->AddRow(QStringLiteral("Razão Social"), dbeRazaoSocial);
    lbRazaoSocial = rotuloDaLinha(tsDados, dbeRazaoSocial);
    dbeFantasia = edita("dbeFantasia", "FANTASIA");
    dbeFantasia->SetCharCase(EditCharCase::UpperCase);
    tsDados->AddRow(QStringLiteral("Fantasia"), dbeFantasia);

    dbeCEP = edita("dbeCEP", "CEP");
    dbeCEP->setMaximumWidth(100);
    sbPesquisaCEP = new SpeedButton(tsDados, QStringLiteral("sbPesquisaCEP"), QStringLiteral("..."));
    sbPesquisaCEP->SetHint(QStringLiteral("Pesquisa o CEP (F3)"));
    sbCadastroCep = new SpeedButton(tsDados, QStringLiteral("sbCadastroCep"), QStringLiteral("Cadastrar Cep"));
    tsDados->AddRow(QStringLiteral("CEP"), Linha(tsDados, {dbeCEP, sbPesquisaCEP, sbCadastroCep}));
    LigaTeclaF3(dbeCEP, sbPesquisaCEP);

    dbeEndereco = edita("dbeEndereco", "ENDERECO");
    dbeEndereco->SetCharCase(EditCharCase::UpperCase);
    dbeNumero = edita("dbeNumero", "NUMERO");
    dbeNumero->setMaximumWidth(80);
    tsDados->AddRow(QStringLiteral("Endereço"), Linha(tsDados, {dbeEndereco, rotulo("lbNumero", QStringLiteral("Número")), dbeNumero}));
    dbeComplemento = edita("dbeComplemento", "COMPLEMENTO_ENDERECO");
    tsDados->AddRow(QStringLiteral("Complemento"), dbeComplemento);
    lbComplemento = rotuloDaLinha(tsDados, dbeComplemento);
    dbeBairro = edita("dbeBairro", "BAIRRO");
    dbeBairro->SetCharCase(EditCharCase::UpperCase);
    tsDados->AddRow(QStringLiteral("Bairro"), dbeBairro);
    dbeCidade = edita("dbeCidade", "CIDADE");
    dbeCidade->SetCharCase(EditCharCase::UpperCase);
    dbeUF = edita("dbeUF", "UF");
    dbeUF->setMaximumWidth(50);
    tsDados->AddRow(QStringLiteral("Cidade"), Linha(tsDados, {dbeCidade, rotulo("lbUF", QStringLiteral("UF")), dbeUF}));

    DBEPais = edita("DBEPais", "CODIGO_PAIS");
    DBEPais->setMaximumWidth(70);
    b_pais = new SpeedButton(tsDados, QStringLiteral("b_pais"), QStringLiteral("..."));
    b_pais->SetHint(QStringLiteral("Pesquisa o país (F3)"));
    dbeDescricaoPais = edita("dbeDescricaoPais", "DESCRICAO_PAIS");
    // The description is filled in by DBEPaisExit from the country code. It is bound to a field
    // but takes neither typing nor focus, so the two cannot drift apart through the keyboard.
    dbeDescricaoPais->SetReadOnly(true);
    dbeDescricaoPais->setFocusPolicy(Qt::NoFocus);
    tsDados->AddRow(QStringLiteral("País"), Linha(tsDados, {DBEPais, b_pais, dbeDescricaoPais}));
    LigaTeclaF3(DBEPais, b_pais);

    dbeEmail = edita("dbeEmail", "E_MAIL");
    tsDados->AddRow(QStringLiteral("E-Mail"), dbeEmail);
    dbeTelefone = edita("dbeTelefone", "FONE");
    lbFAX = rotulo("lbFAX", QStringLiteral("FAX"));
    dbeFAX = edita("dbeFAX", "FAX");
    lbCelular = rotulo("lbCelular", QStringLiteral("Celular"));
    DBEdit1 = edita("DBEdit1", "CELULAR");
    // FormShow hides this whole container through dbeTelefone's parent when phones are kept in the
    // list instead. A control moved out of it would stay on screen then.
    QWidget *fones = Linha(tsDados, {dbeTelefone, lbFAX, dbeFAX, lbCelular, DBEdit1});
    tsDados->AddRow(QStringLiteral("Telefone"), fones);
    lbTelefone = rotuloDaLinha(tsDados, fones);
    dbeContato = edita("dbeContato", "CONTATO");
    dbeCodigoAntigo = edita("dbeCodigoAntigo", "CODIGO_ANTIGO");
    dbeCodigoAntigo->setMaximumWidth(120);
    tsDados->AddRow(QStringLiteral("Contato"),
                    Linha(tsDados, {dbeContato, rotulo("lbCodigoAntigo", QStringLiteral("Código Integração")), dbeCodigoAntigo}));

    gbDadosAdicionais = new QGroupBox(QStringLiteral("Dados Adicionais"), tsDados);
    gbDadosAdicionais->setObjectName(QStringLiteral("gbDadosAdicionais"));
    auto *adicionais = new QVBoxLayout(gbDadosAdicionais);
    // This panel and pnlNascimento take turns: AplicaLayoutTipoPessoa shows exactly one of them,
    // according to PainelEmpresa of the layout.
    pnlEmpresa = new Panel(gbDadosAdicionais, QStringLiteral("pnlEmpresa"));
    SpeedButton1 = new SpeedButton(pnlEmpresa, QStringLiteral("SpeedButton1"), QStringLiteral("SEFAZ"));
    SpeedButton1->SetHint(QStringLiteral("Obter dados na SEFAZ e atualizar"));
    cbSimplesNacional = Caixa(pnlEmpresa, QStringLiteral("cbSimplesNacional"), QStringLiteral("Optante Simples Nacional"),
                              QStringLiteral("SIMPLES_NACIONAL"));
    pnlEmpresa->AddRow(Linha(pnlEmpresa, {SpeedButton1, cbSimplesNacional}));
    pnlNascimento = new Panel(gbDadosAdicionais, QStringLiteral("pnlNascimento"));
    dbeDataNascimento = new DBDateEdit(pnlNascimento, QStringLiteral("dbeDataNascimento"), e, QStringLiteral("DATA_NASCIMENTO"));
    pnlNascimento->AddRow(QStringLiteral("Data de Nascimento"), dbeDataNascimento);
    cbNaoContribuinte = Caixa(gbDadosAdicionais, QStringLiteral("cbNaoContribuinte"), QStringLiteral("Não contribuinte de ICMS"),
                              QStringLiteral("NAO_CONTRIBUINTE_ICMS"));
    cbParteRelacionada = Caixa(gbDadosAdicionais, QStringLiteral("cbParteRelacionada"), QStringLiteral("Parte Relacionada"),
                               QStringLiteral("PARTE_RELACIONADA"));
    pnlRegimeEspecial = new Panel(gbDadosAdicionais, QStringLiteral("pnlRegimeEspecial"));
    cbRegimeEspecial = Caixa(pnlRegimeEspecial, QStringLiteral("cbRegimeEspecial"), QStringLiteral("Regime Especial"),
                             QStringLiteral("REGIME_ESPECIAL"));
    pnlRegimeEspecial->AddRow(cbRegimeEspecial);
    adicionais->addWidget(pnlEmpresa);
    adicionais->addWidget(pnlNascimento);
    adicionais->addWidget(Linha(gbDadosAdicionais, {cbNaoContribuinte, cbParteRelacionada, pnlRegimeEspecial}));
    // Caixa is given a column name but no dataset, so the boxes are tied to the entity query here.
    // A new box has to be added to this list to show and store its value.
    for (DBCheckBox *c : {cbDocumentoTemporario, cbSimplesNacional, cbNaoContribuinte, cbParteRelacionada, cbRegimeEspecial})
        c->DataLink().Bind(e, c->DataField());
    tsDados->AddRow(gbDadosAdicionais);

    dbmObservacao = new DBMemo(tsDados, QStringLiteral("dbmObservacao"), e, QStringLiteral("OBSERVACAO"));
    dbmObservacao->setMaximumHeight(60);
    tsDados->AddRow(QStringLiteral("Observação"), dbmObservacao);

    gbTiposEntidade = new QGroupBox(QStringLiteral("Tipos da Entidade"), tsDados);
    gbTiposEntidade->setObjectName(QStringLiteral("gbTiposEntidade"));
    // Per role: a disabled box (held or not) over the radio of the role to act on.
    auto *tipos = new QGridLayout(gbTiposEntidade);
    int coluna = 0;
    for (const TPapelEntidade &p : PapeisEntidade()) {
        // The assessor's components carry the role's full name.
        const QString nome = p.Papel == PapelEntidade::Assessor ? QStringLiteral("AssessorPecuario")
                                                                : QString::fromLatin1(p.ColunaSetup);
        // The box and the radio share the name suffix, "cb" and "rb" before it. The box reports
        // whether the role is held and is disabled for good; the radio picks the role that the two
        // buttons act on.
        auto *c = new CheckBox(gbTiposEntidade, QStringLiteral("cb") + nome, QString());
        c->setEnabled(false);
        tipos->addWidget(c, 0, coluna, Qt::AlignHCenter);
        cbTipos.emplace_back(p.Papel, c);
        auto *r = new QRadioButton(QString::fromUtf8(p.Legenda), gbTiposEntidade);
        r->setObjectName(QStringLiteral("rb") + nome);
        r->setEnabled(false);
        // The signal is clicked, which Qt sends for a user's click and not for setChecked. Code
        // that checks a radio itself, such as MarcaPapel, has to call the handler too.
        connect(r, &QRadioButton::clicked, this, [this, r] { rbAssessorPecuarioClick(r); });
        // The column advances after both widgets are placed, so it ends one past the last role.
        // With nine roles they take columns 0 to 8, and the two buttons go to column 9.
        tipos->addWidget(r, 1, coluna++);
        rbTipos.emplace_back(p.Papel, r);
    }
    bbEditTipoEntidade = new SpeedButton(gbTiposEntidade, QStringLiteral("bbEditTipoEntidade"), QStringLiteral("&Detalhe"));
    bbDelTipoEntidade = new SpeedButton(gbTiposEntidade, QStringLiteral("bbDelTipoEntidade"), QStringLiteral("&Excluir"));
    bbEditTipoEntidade->OnClick = [this](QObject *s) { bbEditTipoEntidadeClick(s); };
    bbDelTipoEntidade->OnClick = [this](QObject *s) { bbDelTipoEntidadeClick(s); };
    tipos->addWidget(bbEditTipoEntidade, 0, coluna);
    tipos->addWidget(bbDelTipoEntidade, 1, coluna);
    tsDados->AddRow(gbTiposEntidade);

    // A child of the window and not of the sheet, so that SpeedButton1Click can centre it over the
    // whole window and raise it above the pages.
    lbAguardeSefaz = new Label(this, QStringLiteral("lbAguardeSefaz"),
                               QStringLiteral("Realizando consulta na SEFAZ, por favor aguarde!"));
    lbAguardeSefaz->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; border: 1px solid #808080; padding: 12px; }"));
    lbAguardeSefaz->setVisible(false);
}

void TF_Entidade2_Detalhe::MontaEmail()
{
    using namespace Construtores;
    grdEmail = new DBGrid(tsEmail, QStringLiteral("grdEmail"), Q_Email);
    DBGridColumn *tipo = grdEmail->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 160);
    // FormShow finds the column by this object name to fill its pick list from Q_TipoEmail.
    // Renaming it would leave the list empty without an error.
    tipo->setObjectName(QStringLiteral("colTipoEmail"));
    grdEmail->AddColumn(QStringLiteral("EMAIL"), QStringLiteral("E-Mail"), 420);
    tsEmail->AddRow(grdEmail);
    QWidget *barra = Barra(tsEmail);
    SpeedButton24 = Botao(barra, QStringLiteral("SpeedButton24"), QStringLiteral("&Adiciona"));
    SpeedButton25 = Botao(barra, QStringLiteral("SpeedButton25"), QStringLiteral("E&xclui"));
    SpeedButton24->OnClick = [this](QObject *s) { SpeedButton24Click(s); };
    SpeedButton25->OnClick = [this](QObject *s) { SpeedButton25Click(s); };
}

void TF_Entidade2_Detalhe::MontaTelefones()
{
    using namespace Construtores;
    grdTelefones = new DBGrid(tsTelefones, QStringLiteral("grdTelefones"), Q_Telefones);
    DBGridColumn *tipo = grdTelefones->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 120);
    // The phone types come from a fixed table and not from a query. The grid stores the chosen
    // description, which BeforePost of Q_Telefones turns back into the type's code.
    for (const TTipoTelefone &t : TIPOS_TELEFONE)
        tipo->PickList << QString::fromUtf8(t.Descricao);
    grdTelefones->AddColumn(QStringLiteral("DDI"), QStringLiteral("DDI"), 50);
    grdTelefones->AddColumn(QStringLiteral("DDD"), QStringLiteral("DDD"), 50);
    grdTelefones->AddColumn(QStringLiteral("NUMERO_TELEFONE"), QStringLiteral("Número"), 160);
    tsTelefones->AddRow(grdTelefones);
    QWidget *barra = Barra(tsTelefones);
    B_Adiciona = Botao(barra, QStringLiteral("B_Adiciona"), QStringLiteral("&Adiciona"));
    B_Exclui = Botao(barra, QStringLiteral("B_Exclui"), QStringLiteral("E&xclui"));
    B_Adiciona->OnClick = [this](QObject *s) { B_AdicionaClick(s); };
    B_Exclui->OnClick = [this](QObject *s) { B_ExcluiClick(s); };
    // The popup menu offers adding and deleting; both entries run the same handlers as the
    // buttons, so the two paths keep the same rules.
    Modifica1->SetEnabled(false);
    Adiciona1->OnClick = [this](QObject *s) { B_AdicionaClick(s); };
    Exclui1->OnClick = [this](QObject *s) { B_ExcluiClick(s); };
    RegisterMenu(PopupMenu2, grdTelefones);
}

// Ties the rules to two moments. Leaving a control checks that one field while the clerk is still
// near it; BeforePost checks the whole record again, since values also arrive through searches,
// the SEFAZ answer and defaults without any exit event.
void TF_Entidade2_Detalhe::LigaEventos()
{
    dbrgFormaJuridica->OnClick = [this](QObject *s) { dbrgFormaJuridicaClick(s); };
    dbeCPF_CNPJ->OnExit = [this](QObject *s) { dbeCPF_CNPJExit(s); };
    dbeRG_IE->OnExit = [this](QObject *s) { dbeRG_IEExit(s); };
    dbeInscricaoMunicipal->OnExit = [this](QObject *s) { dbeRG_IEExit(s); };
    dbeRazaoSocial->OnExit = [this](QObject *s) { dbeRazaoSocialExit(s); };
    dbeTelefone->OnExit = [this](QObject *s) { dbeTelefoneExit(s); };
    dbeFAX->OnExit = [this](QObject *s) { dbeFAXExit(s); };
    DBEdit1->OnExit = [this](QObject *s) { DBEdit1Exit(s); };
    dbeCEP->OnExit = [this](QObject *s) { dbeCEPExit(s); };
    DBEPais->OnExit = [this](QObject *s) { DBEPaisExit(s); };
    sbPesquisaCEP->OnClick = [this](QObject *s) { sbPesquisaCEPClick(s); };
    sbCadastroCep->OnClick = [this](QObject *s) { sbCadastroCepClick(s); };
    b_pais->OnClick = [this](QObject *s) { b_paisClick(s); };
    sbPesquisaCPF_CNPJ->OnClick = [this](QObject *s) { sbPesquisaCPF_CNPJClick(s); };
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };

    // J is also what Tipo() assumes for a blank type, so a new record and the layout agree from
    // the start.
    qryEntidade->OnNewRecord += [](DataSet &q) {
        q.FieldByName(QStringLiteral("TIPO_ENTIDADE")).SetAsString(QStringLiteral("J"));
        q.FieldByName(QStringLiteral("APROVACAO")).SetAsString(QStringLiteral("S"));
    };
    qryEntidade->AfterInsert += [](DataSet &q) {
        // The floor cuts the time of day, which a DateTime holds as the fraction: 45000.75 becomes
        // 45000, midnight of the same day. DATA_CADASTRO is later compared as a plain date by the
        // invoicing e-mail rule.
        const DateTime hoje(std::floor(RetornaDataHoraServidor().value()));
        const QString usuario = RetornaUsuario();
        q.FieldByName(QStringLiteral("CADASTRO")).SetAsString(usuario + QStringLiteral(" - ") + FormatDateTime(QStringLiteral("dd/mm/yyyy"), hoje));
        q.FieldByName(QStringLiteral("DATA_CADASTRO")).SetAsDateTime(hoje);
        q.FieldByName(QStringLiteral("USUARIO")).SetAsString(usuario);
        // The flags get an explicit 0, so that a box the clerk leaves alone is stored as 0 and not
        // as null.
        for (const char *flag : {"REGIME_ESPECIAL", "DOCUMENTO_TEMPORARIO", "SIMPLES_NACIONAL", "NAO_CONTRIBUINTE_ICMS",
                                 "PARTE_RELACIONADA"})
            q.FieldByName(QLatin1String(flag)).SetAsInteger(0);
        q.FieldByName(QStringLiteral("ATIVA")).SetAsInteger(1);
        // The number is drawn at insert and not at save, because e-mail and phone rows opened
        // before the save already need it. The same number is proposed as the entity code, which
        // stays editable while situacao is "N".
        const auto id = std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_ENTIDADE")));
        q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetAsLargeInt(id);
        q.FieldByName(QStringLiteral("CODIGO_ENTIDADE")).SetAsLargeInt(id);
    };
    qryEntidade->AfterOpen += [this](DataSet &) { AplicaMascaras(); };
    // The role radios depend on whether the entity is active and on the roles it holds, so they
    // are worked out again after each of these state changes.
    for (DataSet::Event *ev : {&qryEntidade->AfterEdit, &qryEntidade->AfterInsert, &qryEntidade->AfterPost,
                               &qryEntidade->AfterCancel})
        ev->Add(this, [this](DataSet &) { HabilitaTiposEntidade(); });
    // An Abort thrown by the checks stops the Post, so the record stays open for correction. This
    // covers the Post of GravaEntidade as well as the one in SpeedButton1Click.
    qryEntidade->BeforePost += [this](DataSet &) { AntesDeGravar(); };
    // From the first accepted Post on, the code and the person type are fixed in the window.
    // B_NovoClick opens them again for the next entity.
    qryEntidade->AfterPost += [this](DataSet &) {
        dbeCodigo->setEnabled(false);
        dbeCodigo->SetReadOnly(true);
        dbrgFormaJuridica->setEnabled(false);
    };

    // The entity's number is read at each opening, so closing and reopening the query is enough to
    // move the list to another entity.
    Q_Email->BeforeOpen += [this](DataSet &) {
        Q_Email->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    };
    Q_Email->OnNewRecord += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
        q.FieldByName(QStringLiteral("ID_ENTIDADE_EMAIL"))
            .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_ENTIDADE_EMAIL"))));
        // The code and the description set here must name the same type. BeforePost derives the
        // code again from the description, which is what the clerk sees and changes in the grid.
        q.FieldByName(QStringLiteral("TIPO_MAIL")).SetAsString(QStringLiteral("FA"));
        q.FieldByName(QStringLiteral("DESCRICAO_TIPO")).SetAsString(QStringLiteral("Faturamento"));
    };
    Q_Email->BeforePost += [this](DataSet &q) {
        // The type chosen by its description.
        const QString descricao = q.FieldByName(QStringLiteral("DESCRICAO_TIPO")).AsString();
        // When the description matches no type, or the type query is closed, the row keeps the
        // code it had, and VerificaLinhaEmail judges that code next.
        if (Q_TipoEmail->Active() && Q_TipoEmail->Locate(QStringLiteral("DESCRICAO"), Variant(descricao)))
            q.FieldByName(QStringLiteral("TIPO_MAIL")).SetAsString(Q_TipoEmail->FieldByName(QStringLiteral("CODIGO")).AsString());
        if (const auto r = VerificaLinhaEmail(q.FieldByName(QStringLiteral("TIPO_MAIL")).AsString(),
                                              q.FieldByName(QStringLiteral("EMAIL")).Value())) {
            mostra(*r);
            throw Abort();
        }
        // A child row is written only after its entity.
        if (qryEntidade->State() == DataSetState::Insert || qryEntidade->UpdatesPending())
            if (!AplicaEntidade())
                throw Abort();
    };
    // "Grava" is there while the entity or an e-mail row is being edited.
    for (DataSet *d : std::initializer_list<DataSet *>{qryEntidade, Q_Email})
        for (DataSet::Event *ev : {&d->AfterOpen, &d->AfterEdit, &d->AfterInsert, &d->AfterPost, &d->AfterCancel,
                                   &d->AfterClose, &d->AfterDelete})
            ev->Add(this, [this](DataSet &) { AtualizaGrava(); });
    // List rows do not wait for "Grava": they reach the database here. They remain part of the
    // window's open transaction, so a rollback still removes them.
    Q_Email->AfterPost += [this](DataSet &) { AplicaLista(Q_Email); };
    Q_Email->AfterDelete += [this](DataSet &) { AplicaLista(Q_Email); };

    Q_Telefones->BeforeOpen += [this](DataSet &) {
        Q_Telefones->ParamByName(QStringLiteral("ID_ENTIDADE"))
            .SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    };
    Q_Telefones->OnNewRecord += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_TELEFONE_ENTIDADE"))
            .SetAsLargeInt(std::int64_t(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_TELEFONE_ENTIDADE"))));
        q.FieldByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    };
    Q_Telefones->BeforePost += [this](DataSet &q) {
        AplicaEntidade(); // the entity first, so the phone has its entity
        // Unknown descriptions come back as an empty code, which is refused before anything is
        // stored in TIPO_TELEFONE.
        const QString codigo = CodigoTipoTelefone(q.FieldByName(QStringLiteral("DESCRICAO_TIPO")).AsString());
        if (codigo.isEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("Tipo de Telefone inválido!"), MsgDlgType::Error, mbOK);
            throw Abort();
        }
        q.FieldByName(QStringLiteral("TIPO_TELEFONE")).SetAsString(codigo);
        // No result to test: ValidaTelefone throws Abort when it refuses the number, which cancels
        // the Post.
        ValidaTelefone(1, q.FieldByName(QStringLiteral("NUMERO_TELEFONE")).AsString(), u'T');
    };
    Q_Telefones->AfterPost += [this](DataSet &) { AplicaLista(Q_Telefones); };
    Q_Telefones->AfterDelete += [this](DataSet &) { AplicaLista(Q_Telefones); };
}

// --- Opening -----------------------------------------------------------------------------------

void TF_Entidade2_Detalhe::FormCreate(QObject *Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    Q_ConfigKavro->Close();
    Q_ConfigKavro->Open();
    // From here on config_ can be used. The masks, the layout, the CEP path and the save checks
    // all read it, so it has to be loaded before PreparaDetalhe opens an entity.
    config_ = LeConfigEntidade(*Q_ConfigKavro);
    // Gives the type id of each role. AbreConsultasPapeis binds them, CarregaPermissoesTipos
    // compares them with the user's rights, and the removal of a role uses them too.
    AbreParametroSetup(false);
    F_Historico_Entidade = Form::CreateForm<TF_Historico_Entidade>(nullptr);
    // These helper windows have no parent and are released in FormDestroy. sefaz_ may be empty
    // when no such window is available, so each use of it is preceded by a test.
    sefaz_ = CriaJanelaSEFAZ(nullptr);
    cep_ = std::make_unique<UsoJanelaCEP>(nullptr);
    alterandoCliente = false;
    ativandoDaTelaVeiculos = false;
}

// With SomenteTerceiro the contractor's code 10 is passed and the other parameters get 0:
// CODIGO_TIPO_CLIENTE then receives 0 instead of 1. Otherwise each role gets its own code. The
// query is closed first because parameters take effect at the next opening.
void TF_Entidade2_Detalhe::AbreParametroSetup(bool SomenteTerceiro)
{
    Q_Parametro_Setup->Close();
    const std::pair<const char *, int> codigos[] = {
        {"CODIGO_TIPO_CLIENTE", 1},     {"CODIGO_TIPO_REPRESENTANTE", 2}, {"CODIGO_TIPO_FORNECEDOR", 3},
        {"CODIGO_TIPO_ASSESSOR", 6},    {"CODIGO_TIPO_TRANSPORTADORA", 4}, {"CODIGO_TIPO_PECUARISTA", 5},
        {"CODIGO_TIPO_FUNCIONARIO", 7}, {"CODIGO_TIPO_COOPERADO", 9},     {"CODIGO_TIPO_TERCEIRO", 10}};
    for (const auto &[nome, codigo] : codigos)
        Q_Parametro_Setup->ParamByName(QLatin1String(nome))
            .SetAsInteger(SomenteTerceiro && codigo != 10 ? 0 : codigo);
    Q_Parametro_Setup->Open();
}

// With false it closes the role queries, with true it reopens them for the entity now loaded. An
// open query with a row is what PossuiPapel takes as a role held, so these queries are the
// window's record of the roles.
void TF_Entidade2_Detalhe::AbreConsultasPapeis(bool Abre)
{
    for (const TPapelEntidade &p : PapeisEntidade()) {
        Query *q = ConsultaPapel(p.Papel);
        q->Close();
        if (!Abre)
            continue;
        q->ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
        // FindParam and not ParamByName, because some role statements have no type parameter.
        // Where there is one, it takes the type id from Q_Parametro_Setup, which must already be
        // open.
        if (Param *tipo = q->FindParam(QStringLiteral("ID_TIPO_ENTIDADE")))
            tipo->SetValue(Q_Parametro_Setup->FieldByName(QLatin1String(p.ColunaSetup)).Value());
        q->Open();
    }
}

// Loads an entity, or a blank one when called with 0 and Insere. It also serves as the reload
// after a role was edited or removed, so it must give the same result when called again on an
// entity already shown.
void TF_Entidade2_Detalhe::PreparaDetalhe(int IDEnt, bool Insere)
{
    // Closed before the entity changes, so that at no moment the roles of the previous entity
    // appear to belong to the next one.
    AbreConsultasPapeis(false);
    qryEntidade->Close();
    qryEntidade->ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsInteger(IDEnt);
    qryEntidade->Prepare();
    qryEntidade->Open();
    // Opened while the entity query still stands on the loaded record. Insert comes afterwards, so
    // the number given to a new row is not what these queries were opened with.
    AbreConsultasPapeis(true);
    if (Insere)
        qryEntidade->Insert();
    // Before MarcaTiposEntidade, which ends by enabling radios from permitidos_.
    CarregaPermissoesTipos();
    MarcaTiposEntidade();
    // Does nothing when a transaction is already open, so a reload in mid-session goes on in the
    // same one.
    if (qryEntidade->Active())
        IniciaTransacao();
}

// Turns the user's rights per type id into a set of roles. A row counts if either permission is 1;
// its type is then searched among the setup columns. If the setup gives 12 for suppliers, a
// permitted row with type 12 adds the supplier role. With an empty setup no role is permitted.
void TF_Entidade2_Detalhe::CarregaPermissoesTipos()
{
    permitidos_.clear();
    qrySetupEntidade->Close();
    qrySetupEntidade->ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    qrySetupEntidade->Open();
    for (qrySetupEntidade->First(); !qrySetupEntidade->Eof(); qrySetupEntidade->Next()) {
        if (qrySetupEntidade->FieldByName(QStringLiteral("PERMISSAO_CADASTRO")).AsInteger() != 1
            && qrySetupEntidade->FieldByName(QStringLiteral("PERMISSAO_FULL")).AsInteger() != 1)
            continue;
        const int tipo = qrySetupEntidade->FieldByName(QStringLiteral("ID_TIPO_ENTIDADE")).AsInteger();
        for (const TPapelEntidade &p : PapeisEntidade())
            if (!Q_Parametro_Setup->IsEmpty()
                && Q_Parametro_Setup->FieldByName(QLatin1String(p.ColunaSetup)).AsInteger() == tipo)
                permitidos_.insert(p.Papel);
    }
}

void TF_Entidade2_Detalhe::MarcaTiposEntidade()
{
    // Relies on the role queries being open already; a closed one would leave its box unchecked
    // even for a role the entity holds.
    for (const auto &[papel, caixa] : cbTipos)
        caixa->SetChecked(PossuiPapel(papel));
    HabilitaTiposEntidade();
}

// An active entity: the roles the user may register; an inactive one: only
// those it also holds.
void TF_Entidade2_Detalhe::HabilitaTiposEntidade()
{
    // With no record at all the entity counts as active, so that the radios follow the user's
    // permissions alone.
    const bool ativa = !qryEntidade->Active() || qryEntidade->IsEmpty()
                       || qryEntidade->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 0;
    // When the window is used from the vehicle register, just the contractor's radio is enabled,
    // and the user's permissions are not consulted.
    for (const auto &[papel, radio] : rbTipos)
        radio->setEnabled(ativandoDaTelaVeiculos ? papel == PapelEntidade::Terceiro
                                                 : permitidos_.contains(papel) && (ativa || PossuiPapel(papel)));
    // The two buttons depend on the entity's state as well as on the chosen radio, so they are
    // refreshed too. The handler ignores its sender, hence nullptr.
    rbAssessorPecuarioClick(nullptr);
}

Query *TF_Entidade2_Detalhe::ConsultaPapel(PapelEntidade Papel) const
{
    // There is no default branch, so a compiler can warn when a role is added to the enumeration
    // and forgotten here. The null after the switch is covered by the test in PossuiPapel.
    switch (Papel) {
    case PapelEntidade::Cliente: return qryCliente;
    case PapelEntidade::Representante: return qryRepresentante;
    case PapelEntidade::Fornecedor: return qryFornecedor;
    case PapelEntidade::Transportadora: return qryTransportadora;
    case PapelEntidade::Pecuarista: return qryPecuarista;
    case PapelEntidade::Assessor: return qryAssessorPecuario;
    case PapelEntidade::Funcionario: return qryFuncionario;
    case PapelEntidade::Cooperado: return qry_Cooperado;
    case PapelEntidade::Terceiro: return qryTerceiro;
    }
    return nullptr;
}

// A closed query counts as a role not held. After AbreConsultasPapeis(false) the entity therefore
// seems to have no role, so questions about roles must be asked before that call.
bool TF_Entidade2_Detalhe::PossuiPapel(PapelEntidade Papel) const
{
    const Query *q = ConsultaPapel(Papel);
    return q && q->Active() && !q->IsEmpty();
}

QSet<PapelEntidade> TF_Entidade2_Detalhe::PapeisDaEntidade() const
{
    QSet<PapelEntidade> s;
    for (const TPapelEntidade &p : PapeisEntidade())
        if (PossuiPapel(p.Papel))
            s.insert(p.Papel);
    return s;
}

// Reads the dataset and not the controls, so it takes the values as posted, including those
// AntesDeGravar filled in. The query must stand on the entity's row.
void TF_Entidade2_Detalhe::PegaDadosEntidade(TEntidade &e) const
{
    const DataSet &q = *qryEntidade;
    auto t = [&](const char *c) { return q.FieldByName(QLatin1String(c)).AsString(); };
    e.ID = q.FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger();
    e.CodigoEntidade = q.FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsInteger();
    e.TipoPessoa = t("TIPO_ENTIDADE");
    e.CGC = t("CPF_CNPJ");
    e.IE = t("RG_INSCRICAO");
    e.Nome = t("NOME");
    // TEntidade holds a plain date, so a null birth date is carried as DateTime(0).
    e.DataNascimento = q.FieldByName(QStringLiteral("DATA_NASCIMENTO")).IsNull()
                           ? DateTime(0)
                           : q.FieldByName(QStringLiteral("DATA_NASCIMENTO")).AsDateTime();
    e.Fantasia = t("FANTASIA");
    e.CEP = t("CEP");
    e.Endereco = t("ENDERECO");
    e.Numero = t("NUMERO");
    e.Bairro = t("BAIRRO");
    e.Cidade = t("CIDADE");
    e.UF = t("UF");
    e.CaixaPostal = t("CAIXA_POSTAL");
    e.EMail = t("E_MAIL");
    e.Fone = t("FONE");
    e.FAX = t("FAX");
    e.Obs = t("OBSERVACAO");
    e.Celular = t("CELULAR");
}

bool TF_Entidade2_Detalhe::Verifica_Permissao_Manutencao_Agente()
{
    // Permission needs a row with a value other than 0; a user without a row is refused like one
    // with 0. The message is shown here, so the caller just has to stop.
    const Variant v = valorConsulta(QString::fromUtf8(EntidadeSQL::PermiteIncluirAgente), {{"USUARIO", RetornaUsuario()}});
    if (!v.isNull() && v.toInt() != 0)
        return true;
    Dialogs::MessageBox(QStringLiteral("Usuário sem Permissão para efetuar manutenção dos Agentes de Vendas! Verificar "
                                       "com o Administrador do Sistema as permissões no cadastro de Funcionário!"),
                        QStringLiteral("Atenção"), MsgDlgType::Warning, mbOK);
    return false;
}

// --- Showing and layout ----------------------------------------------------------------------

void TF_Entidade2_Detalhe::AplicaMascaras()
{
    // The masks sit on the fields and depend on the person type, so they are set after each
    // opening and again at the end of AplicaLayoutTipoPessoa. The query must be open.
    qryEntidade->FieldByName(QStringLiteral("UF")).SetEditMask(QString::fromLatin1(MASCARA_UF));
    const TLayoutTipoPessoa l = LayoutTipoPessoa(Tipo(), config_);
    qryEntidade->FieldByName(QStringLiteral("CPF_CNPJ")).SetEditMask(l.MascaraDocumento);
    // Types whose layout has no CEP get an empty mask.
    qryEntidade->FieldByName(QStringLiteral("CEP")).SetEditMask(l.Cep ? QString::fromLatin1(MASCARA_CEP) : QString());
    // The mask was changed on the field behind the controls, so the three edits are told to show
    // their text again.
    for (DBEdit *e : {dbeCPF_CNPJ, dbeCEP, dbeUF})
        e->Reload();
}

void TF_Entidade2_Detalhe::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    resize(745, height());
    // Offered when the CEP service is switched off, as AplicaEntidade then looks the CEP up in the
    // local table and an unknown one blocks the save.
    sbCadastroCep->setVisible(config_.UtilizaWebserviceCep == 0);
    PageControl1->SetActivePage(tsDados);
    MASK_CPF = config_.MascaraCPF;
    MASK_CNPJ = config_.MascaraCNPJ;
    AplicaLayoutTipoPessoa();
    // situacao is "A" for an entity being changed and "N" for a new one. The person type of an
    // existing entity cannot be changed in this window.
    if (situacao == QLatin1String("A")) {
        dbrgFormaJuridica->setEnabled(false);
        if (dbeCPF_CNPJ->isEnabled())
            dbeCPF_CNPJ->setFocus(Qt::OtherFocusReason);
        else
            focaSePuder(dbeRG_IE);
    }
    const bool novo = situacao == QLatin1String("N");
    dbeCodigo->setEnabled(novo);
    dbeCodigo->SetReadOnly(!novo);
    pinta(dbeCodigo, novo ? QColor(Qt::white) : Cor3DLight);
    pnlRegimeEspecial->setVisible(PossuiPapel(PapelEntidade::Pecuarista));
    // Phones are kept in one of two places: with telemarketing in the list on its own sheet,
    // otherwise in the row on the main sheet. Showing one hides the other, and AntesDeGravar and
    // FormClose follow the same split.
    const bool telemarketing = config_.UtilizaTelemarketing == 1;
    PageControl1->setTabVisible(PageControl1->indexOf(tsTelefones), telemarketing);
    for (QWidget *w : std::initializer_list<QWidget *>{lbTelefone, dbeTelefone->parentWidget()})
        w->setVisible(!telemarketing);
    Q_Telefones->Close();
    Q_Telefones->Open();
    if (qryEntidade->Active())
        IniciaTransacao();

    if (situacao == QLatin1String("A")) {
        QStringList codigos;
        // Collects the codes of the roles held, as strings for the list parameter. An entity
        // holding the roles coded 1 and 3 gives "1", "3".
        for (const int codigo : {1, 2, 3, 4, 5, 7, 6, 9, 10})
            for (const TPapelEntidade &p : PapeisEntidade())
                if (p.Codigo == codigo && PossuiPapel(p.Papel))
                    codigos << QString::number(codigo);
        // The parameter must not be an empty list, so an entity without roles sends the single
        // code "0".
        if (codigos.isEmpty())
            codigos << QStringLiteral("0");
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(EntidadeSQL::AlteraCpfCnpj));
        q.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
        q.ParamByName(QStringLiteral("CODIGOS")).SetAsStrings(codigos);
        q.Open();
        // The answer decides whether the document may be changed. Without a row the field keeps
        // the state it already has.
        if (!q.IsEmpty()) {
            const bool altera = q.Fields(0).AsInteger() != 0;
            dbeCPF_CNPJ->setEnabled(altera);
            dbeCPF_CNPJ->SetReadOnly(!altera);
            pinta(dbeCPF_CNPJ, altera ? QColor(Qt::white) : CorMenu);
        }
    }
    cbDocumentoTemporario->setVisible(config_.UtilizaControleCnpjTemp != 0);
    Q_Email->Close();
    Q_Email->Open();
    Q_TipoEmail->Close();
    Q_TipoEmail->Open();
    // The choices come from the database, unlike the phone types. The list is cleared first
    // because the window can be shown more than once.
    if (DBGridColumn *tipo = grdEmail->findChild<DBGridColumn *>(QStringLiteral("colTipoEmail"))) {
        tipo->PickList.clear();
        for (Q_TipoEmail->First(); !Q_TipoEmail->Eof(); Q_TipoEmail->Next())
            tipo->PickList << Q_TipoEmail->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    }
    // With no record the screen is treated as that of an active entity.
    HabilitaTelaAtiva(qryEntidade->IsEmpty() || qryEntidade->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 0);
    // Last on purpose: it disables sheets and buttons that HabilitaTelaAtiva has just enabled.
    if (FFlagAnaliseCreditoDetalhes)
        DetalhesAnaliseCredito();
}

void TF_Entidade2_Detalhe::HabilitaTelaAtiva(bool Ativa)
{
    // The caption is also the state B_BloquearClick reads to know whether it should activate or
    // inactivate. Changing this text means changing the comparison there.
    B_Bloquear->SetCaption(Ativa ? QStringLiteral("&Inativar") : QStringLiteral("&Ativar"));
    lbInativa->setVisible(!Ativa);
    // A broad switch for everything on the client area. The lines below then restore the
    // exceptions, so they have to come after it.
    HabilitaControles(Client(), Ativa);
    B_Grava->SetEnabled(Ativa);
    Grava1->SetEnabled(Ativa);
    // The vehicle register's entry edits one contractor: no "Novo".
    B_Novo->SetEnabled(Ativa && !ativandoDaTelaVeiculos);
    Novo1->SetEnabled(Ativa && !ativandoDaTelaVeiculos);
    // These work on an inactive entity as well: without B_Bloquear it could not be activated again
    // from here.
    for (SpeedButton *b : {B_Sair, B_Historico, B_Bloquear})
        b->SetEnabled(true);
    // Narrows the enabling of "Grava" made above to the moments in which something is being
    // edited. It reads lbInativa, so the label is set first.
    AtualizaGrava();
    grdEmail->SetReadOnly(!Ativa);
    grdTelefones->SetReadOnly(!Ativa);
    // The role boxes just display, so they are disabled again whatever the switch above did to
    // them.
    for (const auto &[papel, caixa] : cbTipos)
        caixa->setEnabled(false);
    dbeDescricaoPais->SetReadOnly(true);
    dbeCodigo->SetReadOnly(!Ativa || situacao != QLatin1String("N"));
    // Skipped for an inactive entity, because the layout enables fields such as the CEP and would
    // undo the locking.
    if (Ativa)
        AplicaLayoutTipoPessoa();
    HabilitaTiposEntidade();
}

// Applies what LayoutTipoPessoa decided for the type and then fills the fields that have a fixed
// value for it. While a new entity is being inserted it also writes data, so calling it then has
// effects beyond the look of the screen.
void TF_Entidade2_Detalhe::AplicaLayoutTipoPessoa()
{
    const QChar tipo = Tipo();
    const bool inserindo = qryEntidade->State() == DataSetState::Insert;
    const TLayoutTipoPessoa l = LayoutTipoPessoa(tipo, config_);
    // A document typed for one type does not suit another, so both fields start over. A CNPJ typed
    // under "Pessoa Jurídica" is gone after a click on "Pessoa Física", and equally after any
    // other call of this method during an insert.
    if (inserindo) {
        qryEntidade->FieldByName(QStringLiteral("CPF_CNPJ")).SetValue(Variant());
        qryEntidade->FieldByName(QStringLiteral("RG_INSCRICAO")).SetValue(Variant());
    }
    pnlEmpresa->setVisible(l.PainelEmpresa);
    pnlNascimento->setVisible(!l.PainelEmpresa);
    gbDadosAdicionais->setFixedHeight(l.AlturaDadosAdicionais);
    sbPesquisaCPF_CNPJ->setVisible(l.PesquisaDocumento);
    lbCPF_CNPJ->setText(l.RotuloDocumento);
    lbRazaoSocial->setText(l.RotuloNome);
    for (DBEdit *e : {dbeCidade, dbeUF}) {
        e->setEnabled(l.CidadeUFHabilitadas);
        pinta(e, l.CidadeUFHabilitadas ? QColor(Qt::white) : CorMenu);
    }
    // Three cases: enabled; enabled just for an existing entity whose country is still missing;
    // and disabled. In the middle case a new entity keeps the field locked, since its country is
    // filled in below.
    bool pais = l.Pais == EstadoPais::Habilitado;
    if (l.Pais == EstadoPais::HabilitadoSemCodigo)
        pais = !inserindo && qryEntidade->Active() && qryEntidade->FieldByName(QStringLiteral("CODIGO_PAIS")).IsNull();
    DBEPais->setEnabled(pais);
    b_pais->setEnabled(pais);
    lbNumeroRG->setVisible(l.LinhaRG);
    dbeNumeroRG->setVisible(l.LinhaRG);
    dbeCEP->setEnabled(l.Cep);
    sbPesquisaCEP->setEnabled(l.Cep);
    lbComplemento->setVisible(l.Complemento);
    dbeComplemento->setVisible(l.Complemento);

    // Fields can be written just while the record is being edited or inserted; in browse state the
    // method stops at the look of the screen.
    if (Editando()) {
        auto campo = [&](const char *c) -> Field & { return qryEntidade->FieldByName(QLatin1String(c)); };
        const QString codigo = campo("CODIGO_ENTIDADE").AsString();
        const int paisEmpresa = config_.CodigoPaisEmpresa;
        // A foreign entity has no Brazilian document, so its own code stands in: entity 1234 gets
        // CPF_CNPJ "1234", registration "ISENTO" and CEP "00000-000". A new one has to be given
        // its country by hand, so that is emptied.
        if (tipo == u'E') {
            campo("CPF_CNPJ").SetAsString(codigo);
            campo("RG_INSCRICAO").SetAsString(QStringLiteral("ISENTO"));
            campo("CEP").SetAsString(QStringLiteral("00000-000"));
            if (inserindo) {
                campo("CODIGO_PAIS").SetValue(Variant());
                campo("DESCRICAO_PAIS").SetValue(Variant());
            }
        } else {
            const bool rgIsento = tipo == u'F' || config_.EmpresaNoExterior();
            // Fills a blank alone: a registration already stored is kept. During an insert the
            // field was emptied above, so a natural person starts as "ISENTO".
            if (rgIsento && campo("RG_INSCRICAO").IsNull())
                campo("RG_INSCRICAO").SetAsString(QStringLiteral("ISENTO"));
            if (inserindo) {
                // The country proposed is the company's own when it is abroad, otherwise Brazil.
                campo("CODIGO_PAIS").SetAsInteger(config_.EmpresaNoExterior() ? paisEmpresa : CODIGO_PAIS_BRASIL);
                if (tipo == u'F' && config_.EmpresaNoExterior())
                    campo("CPF_CNPJ").SetAsString(codigo);
                // A value set by code causes no exit event, so the lookup of the country's
                // description is called directly.
                DBEPaisExit(DBEPais);
            }
        }
    }
    AplicaMascaras();
}

void TF_Entidade2_Detalhe::dbrgFormaJuridicaClick(QObject *Sender)
{
    AplicaLayoutTipoPessoa();
    // The group has no exit of its own: a choice is final once made.
    dbrgFormaJuridicaExit(Sender);
}

void TF_Entidade2_Detalhe::dbrgFormaJuridicaExit(QObject *)
{
    if (qryEntidade->State() == DataSetState::Insert && (Tipo() == u'E' || config_.EmpresaNoExterior()))
        qryEntidade->FieldByName(QStringLiteral("RG_INSCRICAO")).SetAsString(QStringLiteral("ISENTO"));
}

void TF_Entidade2_Detalhe::AtualizaGrava()
{
    const auto editando = [](const DataSet *d) {
        return d->State() == DataSetState::Edit || d->State() == DataSetState::Insert;
    };
    // isVisibleTo leaves out whether the window itself is on screen, which matters because dataset
    // events call this before it is shown.
    const bool ativa = !lbInativa->isVisibleTo(this);
    // Phone rows do not count here: they are written when the grid posts them.
    const bool grava = ativa && !FFlagAnaliseCreditoDetalhes && (editando(qryEntidade) || editando(Q_Email));
    B_Grava->SetEnabled(grava);
    Grava1->SetEnabled(grava);
}

// --- Field checks -------------------------------------------------------------------------------

bool TF_Entidade2_Detalhe::Editando() const
{
    return qryEntidade->State() == DataSetState::Edit || qryEntidade->State() == DataSetState::Insert;
}

QChar TF_Entidade2_Detalhe::Tipo() const
{
    // A closed query and a blank type both give J, so callers get one usable letter and need no
    // test for an empty one.
    if (!qryEntidade->Active())
        return u'J';
    const QString t = qryEntidade->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString();
    return t.isEmpty() ? u'J' : t.front();
}

QString TF_Entidade2_Detalhe::Texto(const char *Coluna) const
{
    return qryEntidade->FieldByName(QLatin1String(Coluna)).AsString();
}

QWidget *TF_Entidade2_Detalhe::ControleDoCampo(const QString &Campo) const
{
    if (Campo.isEmpty())
        return nullptr;
    // Searches by binding and not by name: the first control tied to the entity query and to that
    // column wins, whatever the case of the letters. The cast is needed because DataControl is not
    // part of QWidget, so plain labels and panels are passed over.
    const QList<QWidget *> controles = findChildren<QWidget *>();
    for (QWidget *w : controles)
        if (auto *c = dynamic_cast<DataControl *>(w))
            if (c->GetDataSet() == qryEntidade && c->DataField().compare(Campo, Qt::CaseInsensitive) == 0)
                return w;
    return nullptr;
}

// Does not return: after the message and the focus it throws Abort. The code after a call may
// therefore rely on the check having passed. The focus is set once the dialog is closed, so the
// clerk lands on the field at fault.
void TF_Entidade2_Detalhe::Recusa(const TRecusa &r)
{
    mostra(r);
    focaSePuder(ControleDoCampo(r.Campo));
    throw Abort();
}

bool TF_Entidade2_Detalhe::ValidaCPF_CNPJ()
{
    // The rules are in VerificaDocumento; the lambda lends it the database test, which counts a
    // CNPJ as refused just when the answer is "N".
    const TVerificacaoDocumento v = VerificaDocumento(
        Tipo(), Texto("CPF_CNPJ"), qryEntidade->FieldByName(QStringLiteral("DOCUMENTO_TEMPORARIO")).AsInteger() == 1,
        config_, [](const QString &cnpj) {
            return valorConsulta(QString::fromUtf8(EntidadeSQL::CnpjValido), {{"CNPJ", cnpj}}).toString()
                   != QLatin1String("N");
        });
    // A message and the verdict are separate: a document may be accepted with a warning, so the
    // result to use is Aceito and not whether something was shown. Unlike Recusa this method
    // returns false and leaves the Abort to its caller.
    if (v.Mensagem) {
        mostra(*v.Mensagem);
        focaSePuder(dbeCPF_CNPJ);
    }
    // Lets the check turn the document into a temporary one. The flag is written just while the
    // record is open for editing.
    if (v.MarcaTemporario && Editando())
        qryEntidade->FieldByName(QStringLiteral("DOCUMENTO_TEMPORARIO")).SetAsInteger(1);
    return v.Aceito;
}

// Mode 0 is used for the phone fields of the entity and mode 1 for rows of the phone list. The
// letter tells the kind: T for phone, F for fax, C for mobile. A refusal ends in Abort.
void TF_Entidade2_Detalhe::ValidaTelefone(int Modo, const QString &Texto, QChar Tipo)
{
    if (const auto r = VerificaTelefone(Modo, Texto, Tipo, config_.UtilizaTelemarketing == 1))
        Recusa(*r);
}

void TF_Entidade2_Detalhe::dbeCPF_CNPJExit(QObject *)
{
    // Leaving the field without having changed anything in the record costs no query and no
    // message.
    if (!Editando() || !qryEntidade->Modified())
        return;
    const QString texto = Texto("CPF_CNPJ");
    // Fourteen blanks count as nothing typed, so an untouched field raises no error here; whether
    // a document is required is settled at save.
    if (texto != QString(14, u' ') && DocumentoInformado(texto)) {
        if (!ValidaCPF_CNPJ()) {
            focaSePuder(dbeCPF_CNPJ);
            throw Abort();
        }
        cnpj = texto;
        // The search for the same document in another entity is made just for a company in Brazil.
        // An inactive owner of the document is refused too, with a text that says so.
        if (config_.CodigoPaisEmpresa == CODIGO_PAIS_BRASIL) {
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(QString::fromUtf8(EntidadeSQL::CpfCnpjExistente));
            q.ParamByName(QStringLiteral("CPF_CNPJ")).SetAsString(texto);
            q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
            q.Open();
            if (!q.IsEmpty()) {
                const bool ativa = q.FieldByName(QStringLiteral("ATIVA")).AsInteger() != 0;
                Recusa({ativa ? QStringLiteral("Este Documento já existe! ")
                              : QStringLiteral("Este CNPJ/CPF já está cadastrado e a Entidade encontra-se Inativa, por favor verifique! "),
                        MsgDlgType::Error, QStringLiteral("CPF_CNPJ"), {}});
            }
        }
    }
    // Asks SEFAZ just for a company being inserted, and not again when the document equals the one
    // of the last answer. It comes after the checks above, so a refused or repeated document does
    // not reach the service.
    if (Tipo() == u'J' && qryEntidade->State() == DataSetState::Insert && sefaz_ && texto != sefaz_->XMLCadastro.CNPJ)
        ConsultarDadosSefaz(texto, QString(), 1, 0, TTipoConsulta::Cadastro);
}

void TF_Entidade2_Detalhe::dbeRG_IEExit(QObject *)
{
    if (!Editando() || (Tipo() != u'J' && Tipo() != u'F'))
        return;
    if (config_.ValidarInscricaoEstadual != 1 || config_.EmpresaNoExterior())
        return;
    // Just the result 1 is a refusal. The state is passed along because each Brazilian state has
    // its own rule for this number.
    if (ValidaInscricaoEstadual(Texto("RG_INSCRICAO"), Texto("UF")) == 1)
        Recusa({QStringLiteral("A Inscrição Estadual não é válida !"), MsgDlgType::Error, QStringLiteral("RG_INSCRICAO"), {}});
}

void TF_Entidade2_Detalhe::dbeRazaoSocialExit(QObject *)
{
    if (!qryEntidade->Active() || !Texto("NOME").isEmpty())
        return;
    // Informs and returns to the field, but throws no Abort, so whatever the clerk started goes
    // on.
    Dialogs::MessageDlg(QStringLiteral("O campo Nome deve ser preenchido! "), MsgDlgType::Information, mbOK);
    focaSePuder(dbeRazaoSocial);
}

// An empty phone passes here and in the two handlers below; whether one is required depends on the
// configuration and is checked in AntesDeGravar.
void TF_Entidade2_Detalhe::dbeTelefoneExit(QObject *)
{
    if (!dbeTelefone->Text().isEmpty())
        ValidaTelefone(0, dbeTelefone->Text(), u'T');
}

void TF_Entidade2_Detalhe::dbeFAXExit(QObject *)
{
    if (!dbeFAX->Text().isEmpty())
        ValidaTelefone(0, dbeFAX->Text(), u'F');
}

void TF_Entidade2_Detalhe::DBEdit1Exit(QObject *)
{
    if (!DBEdit1->Text().isEmpty())
        ValidaTelefone(0, DBEdit1->Text(), u'C');
}

// The checks run in the numbered order and the first refusal ends the Post. Some steps also fill
// fields that later steps or the write need, such as the document of a foreign entity before step
// 8, so reordering them can change the outcome.
void TF_Entidade2_Detalhe::AntesDeGravar()
{
    auto campo = [&](const char *c) -> Field & { return qryEntidade->FieldByName(QLatin1String(c)); };
    auto vazio = [&](const char *c) { return campo(c).IsNull() || campo(c).AsString().isEmpty(); };
    const bool telemarketing = config_.UtilizaTelemarketing == 1;
    // 1, 2: phones.
    if (config_.ObrigatoriedadeTelefone == 1 && !telemarketing && vazio("FONE"))
        Recusa({QStringLiteral("É necessário informar o Telefone, por favor verifique! "), MsgDlgType::Error, QStringLiteral("FONE"), {}});
    // With telemarketing the phone row is hidden, so its old contents must not block a save the
    // clerk could not correct.
    if (!telemarketing) {
        const std::pair<const char *, QChar> fones[] = {{"FONE", u'T'}, {"FAX", u'F'}, {"CELULAR", u'C'}};
        for (const auto &[c, t] : fones)
            if (!vazio(c))
                ValidaTelefone(0, campo(c).AsString(), t);
    }
    // 3: a new entity needs its postal code.
    const bool semCep = campo("CEP").IsNull() ? situacao == QLatin1String("N") : campo("CEP").AsString().trimmed().isEmpty()
                                                                                   || campo("CEP").AsString().trimmed() == QLatin1String("-");
    // A null CEP is refused just for a new entity, so older records without one can still be
    // saved. A blank CEP, or the lone "-" that an empty mask leaves behind, is refused for both.
    if (semCep)
        Recusa({QStringLiteral("O Campo CEP não pode ser nulo! "), MsgDlgType::Error, QStringLiteral("CEP"), {}});
    // 4, 5: the address.
    endereco = EnderecoSemPontosEBrancos(campo("ENDERECO").AsString());
    if (!EnderecoCompleto(campo("ENDERECO").AsString()))
        Recusa({QStringLiteral("O campo endereço deve conter mais que três caracteres, diferentes de pontos e espaços! "),
                MsgDlgType::Error, QStringLiteral("ENDERECO"), {}});
    const std::pair<const char *, const char *> obrigatorios[] = {
        {"NUMERO", "O Campo Número não pode ser nulo! "}, {"BAIRRO", "O Campo Bairro não pode ser nulo! "},
        {"CIDADE", "O Campo Cidade não pode ser nulo! "}};
    for (const auto &[c, m] : obrigatorios)
        if (vazio(c))
            Recusa({QString::fromUtf8(m), MsgDlgType::Error, QLatin1String(c), {}});
    // 6: the registration.
    if (!campo("RG_INSCRICAO").IsNull() && campo("RG_INSCRICAO").AsString().trimmed().isEmpty())
        Recusa({QStringLiteral("O campo \"RG/Inscr. Est.\" não pode ser nulo."), MsgDlgType::Warning, QStringLiteral("RG_INSCRICAO"),
                QStringLiteral("Mensagem")});
    // 7, 8: the document.
    if (Tipo() == u'E' && campo("CPF_CNPJ").IsNull())
        campo("CPF_CNPJ").SetAsString(campo("CODIGO_ENTIDADE").AsString());
    // ValidaCPF_CNPJ has shown its own message by now, so the Post is just stopped.
    if (!ValidaCPF_CNPJ())
        throw Abort();
    // 9: the state registration.
    if (Tipo() == u'J' && !config_.EmpresaNoExterior() && config_.ValidarInscricaoEstadual == 1
        && ValidaInscricaoEstadual(campo("RG_INSCRICAO").AsString(), campo("UF").AsString()) == 1)
        Recusa({QStringLiteral("A Inscrição Estadual não é válida !"), MsgDlgType::Error, QStringLiteral("RG_INSCRICAO"), {}});
    // 10: city and state.
    if (config_.AprovacaoLimiteCredito == 1 && (vazio("CIDADE") || vazio("UF")))
        Recusa({QStringLiteral("É necessário informar a Cidade !"), MsgDlgType::Error, QStringLiteral("CIDADE"), {}});
    // 11: the country.
    auto idPais = [](const Variant &codigo) {
        // Translates the country code into the table's internal id. A null code stays null without
        // a query.
        return codigo.isNull() ? Variant()
                               : RetornaValorCampo(QStringLiteral("kavro_fis.pais"), QStringLiteral("Id_Pais"),
                                                   QStringLiteral("codigo_pais"), QString(), codigo);
    };
    // The country id of a non-foreign entity follows the company and not the typed code, and it is
    // filled for two company countries, Brazil's code and 5860; with any other it stays null.
    if (Tipo() != u'E') {
        campo("ID_PAIS").SetValue(Variant());
        if (config_.CodigoPaisEmpresa == CODIGO_PAIS_BRASIL || config_.CodigoPaisEmpresa == 5860)
            campo("ID_PAIS").SetValue(idPais(Variant(config_.CodigoPaisEmpresa)));
    } else {
        campo("ID_PAIS").SetValue(idPais(campo("CODIGO_PAIS").Value()));
    }
    // 12: the identity card of a natural person.
    if (Tipo() == u'F' && campo("NUMERO_RG").AsString().trimmed().isEmpty())
        Recusa({QStringLiteral("Para Pessoa Física, é necessário preencher o campo RG! Por favor, verifique! "),
                MsgDlgType::Error, QStringLiteral("NUMERO_RG"), {}});
    // 13: the e-mail.
    if (!ValidaEmail(campo("E_MAIL").AsString()))
        Recusa({QString::fromUtf8(TextosEntidade::EmailInvalido), MsgDlgType::Error, QStringLiteral("E_MAIL"), {}});
    // 14: a vehicle owner's birth date, for a contractor.
    Q_Proprietario->Close();
    // Step 14 needs three things at once: the document belongs to a vehicle owner, the birth date
    // is missing, and the entity is or is becoming a contractor. The last case comes from
    // papelSendoDado_, since the role row does not exist yet when the role is being given.
    Q_Proprietario->ParamByName(QStringLiteral("CPF_CNPJ")).SetAsString(campo("CPF_CNPJ").AsString());
    Q_Proprietario->Open();
    if (!Q_Proprietario->IsEmpty() && campo("DATA_NASCIMENTO").IsNull()
        && (PossuiPapel(PapelEntidade::Terceiro) || papelSendoDado_ == PapelEntidade::Terceiro))
        Recusa({QStringLiteral("É Necessário Informar a Data de Nascimento! "), MsgDlgType::Error, QStringLiteral("DATA_NASCIMENTO"), {}});
    // 15: the producer's document follows the entity's.
    const QString antigo = campo("CPF_CNPJ").OldValue().toString();
    // The hook receives the old and the new document, and just when an existing producer's
    // document really changed. It runs before the entity's own row is written.
    if (PossuiPapel(PapelEntidade::Pecuarista) && qryEntidade->State() == DataSetState::Edit
        && campo("CPF_CNPJ").AsString() != antigo && atualizacaoPecuarista())
        atualizacaoPecuarista()(antigo, campo("CPF_CNPJ").AsString());
    // 16: the e-mail list.
    PostaEmailPendente();
    // Last, because it counts stored rows: a row still open in the grid has to be posted first to
    // be seen.
    VerificaEmailFaturamento();
}

void TF_Entidade2_Detalhe::VerificaEmailFaturamento()
{
    if (!qryEntidade->Active() || qryEntidade->IsEmpty())
        return;
    // The rule binds customers registered from a configured date on; other entities leave here.
    if (!ExigeEmailFaturamento(config_.EntidadeInicioValidaEmail, qryEntidade->FieldByName(QStringLiteral("DATA_CADASTRO")).Value(),
                               PossuiPapel(PapelEntidade::Cliente)))
        return;
    // The count uses the window's own connection, so rows written in the open transaction and not
    // yet committed are included.
    const Variant n = valorConsulta(QString::fromUtf8(EntidadeSQL::EmailFaturamento),
                                    {{"ID_ENTIDADE", qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value()}});
    if (n.toInt() != 0)
        return;
    // An inactive entity cannot be given an e-mail in this window: the clerk
    // is told, and is not kept from leaving it.
    if (qryEntidade->FieldByName(QStringLiteral("ATIVA")).AsInteger() == 0) {
        Dialogs::MessageDlg(QString::fromUtf8(TextosEntidade::EmailFaturamento), MsgDlgType::Warning, mbOK);
        return;
    }
    Dialogs::MessageDlg(QString::fromUtf8(TextosEntidade::EmailFaturamento), MsgDlgType::Error, mbOK);
    // Stops whatever asked: the save, a new entity, or the closing of the window.
    throw Abort();
}

void TF_Entidade2_Detalhe::PostaEmailPendente()
{
    // A row with no address or no type is left as it is, neither posted nor refused. That keeps a
    // line the clerk added and left blank from blocking the window.
    if ((Q_Email->State() == DataSetState::Edit || Q_Email->State() == DataSetState::Insert)
        && !Q_Email->FieldByName(QStringLiteral("EMAIL")).IsNull() && !Q_Email->FieldByName(QStringLiteral("TIPO_MAIL")).IsNull())
        Q_Email->Post();
}

void TF_Entidade2_Detalhe::AplicaLista(Query *Lista)
{
    IniciaTransacao();
    // Behind a savepoint: a refused row leaves the window's transaction usable.
    ScopedSavepoint ponto(banco(), QStringLiteral("lista_entidade"));
    Lista->ApplyUpdates();
    // Not reached when ApplyUpdates throws. CommitUpdates comes last because it empties the cache:
    // after a failure the change is still pending in the list and can be corrected.
    ponto.Release();
    Lista->CommitUpdates();
}

// --- Saving -------------------------------------------------------------------------------------

void TF_Entidade2_Detalhe::VerificaDocumentoDuplicado()
{
    // Much the same search as on leaving the field, but run at save, where it also refuses a
    // missing document and names the entity that holds the number. Foreign entities and companies
    // outside Brazil are exempt.
    if (!Editando() || Tipo() == u'E' || config_.CodigoPaisEmpresa != CODIGO_PAIS_BRASIL)
        return;
    const QString documento = Texto("CPF_CNPJ");
    if (!DocumentoInformado(documento))
        Recusa({QString::fromUtf8(TextosEntidade::CpfCnpjNulo), MsgDlgType::Warning, QStringLiteral("CPF_CNPJ"), QStringLiteral("Mensagem")});
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(EntidadeSQL::CpfCnpjExistente));
    q.ParamByName(QStringLiteral("CPF_CNPJ")).SetAsString(documento);
    q.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    q.Open();
    if (q.IsEmpty())
        return;
    // Gives a text such as "X" (código 57), placed into the message below.
    const QString outra = QStringLiteral("\"%1\" (código %2)")
                              .arg(q.FieldByName(QStringLiteral("NOME")).AsString(), q.FieldByName(QStringLiteral("CODIGO_ENTIDADE")).AsString());
    Recusa({QStringLiteral("A entidade %1 já possui o CPF/CNPJ \"%2\".").arg(outra, dbeCPF_CNPJ->Text()), MsgDlgType::Warning,
            QStringLiteral("CPF_CNPJ"), QStringLiteral("Mensagem")});
}

int TF_Entidade2_Detalhe::ConsultaCep(const QString &CEP)
{
    // The result code is all that is returned; the address found stays in the window's Dados,
    // where PreencheEnderecoDoServico and dbeCEPExit read it afterwards. Each call replaces it.
    return cep_->Janela()->Consulta(CEP);
}

bool TF_Entidade2_Detalhe::VerificaCEPCadastrado(const QString &CEP)
{
    return valorConsulta(QString::fromUtf8(EntidadeSQL::CepRegistrado), {{"CEP", CEP}}).toInt() > 0;
}

// Has two ways to fail: it returns false when the CEP is not found, after telling the clerk, and
// it throws when the save itself is refused. Nothing is written in either case. A record without
// changes passes through without a write.
bool TF_Entidade2_Detalhe::AplicaEntidade()
{
    const bool estrangeira = Tipo() == u'E';
    // Without the service, the CEP must exist in the local table. A foreign entity, whose CEP is a
    // fixed filler, is let through on both paths.
    if (config_.UtilizaWebserviceCep != 1) {
        if (!estrangeira && !VerificaCEPCadastrado(Texto("CEP"))) {
            Dialogs::MessageDlg(QString::fromUtf8(TextosEntidade::CepNaoEncontrado), MsgDlgType::Warning, mbOK);
            return false;
        }
    } else if (ConsultaCep(Texto("CEP")) != CEP_ENCONTRADO && !estrangeira) {
        Dialogs::MessageDlg(QString::fromUtf8(TextosEntidade::CepNaoEncontrado), MsgDlgType::Error, mbOK);
        return false;
    }
    try {
        GravaEntidade();
    } catch (...) {
        // When Post succeeded and the database then refused the row, the dataset is back in browse
        // state with the change pending. Reopening it for editing lets the clerk correct the value
        // and keeps "Grava" enabled.
        if (qryEntidade->Active() && qryEntidade->State() == DataSetState::Browse && !qryEntidade->IsEmpty())
            qryEntidade->Edit();
        throw;
    }
    return true;
}

void TF_Entidade2_Detalhe::GravaEntidade()
{
    // Post runs AntesDeGravar; its Abort leaves before any statement is sent.
    if (Editando())
        qryEntidade->Post();
    // With nothing pending there is no write and no new transaction, which makes the method cheap
    // to call before each action on the phone list.
    if (!qryEntidade->UpdatesPending())
        return;
    IniciaTransacao();
    // The entity row and its copies in the role rows are written together:
    // a role row that cannot take the new data undoes the entity's write too.
    ScopedSavepoint ponto(banco(), QStringLiteral("grava_entidade"));
    try {
        qryEntidade->ApplyUpdates();
        // Taken after the entity was written and before the copies, which read this module-level
        // record. Anything that changes it between these two lines would reach the role rows.
        PegaDadosEntidade(EntidadeGravada);
        CopiaParaPapeis();
    } catch (const EDBEngineError &e) {
        // This constraint means a missing document and gets its own text. The name is searched in
        // the message too, for errors that do not carry it in the constraint field.
        if (e.constraintName().compare(QLatin1String("VEN0580_0009"), Qt::CaseInsensitive) == 0
            || e.message().contains(QLatin1String("KAVRO_VEN.VEN0580_0009"), Qt::CaseInsensitive)) {
            Dialogs::MessageBox(QString::fromUtf8(TextosEntidade::CpfCnpjNulo), QStringLiteral("Mensagem"), MsgDlgType::Warning, mbOK);
            focaSePuder(dbeCPF_CNPJ);
        } else {
            Dialogs::MessageDlg(QStringLiteral("Erro durante a gravação dos dados.\r") + TraduzErro(e, this).Texto, MsgDlgType::Error, mbOK);
        }
        // The clerk has already been told, so the database error ends here as a silent Abort. The
        // savepoint was not released, so both the entity's row and its copies are undone.
        throw Abort();
    }
    // The cache is emptied just after both writes have succeeded; doing it earlier would lose the
    // pending change on a failure.
    ponto.Release();
    qryEntidade->CommitUpdates();
}

void TF_Entidade2_Detalhe::CopiaParaPapeis()
{
    for (const TPapelEntidade &p : PapeisEntidade()) {
        // Skips roles that have no table of their own and roles the entity does not hold, so no
        // role is created by a save.
        if (!p.Tabela || !PossuiPapel(p.Papel))
            continue;
        Query comando(QStringLiteral("Data_Base"));
        comando.SQL.SetText(ComandoCopiaPapel(p));
        LigaEntidade(comando, EntidadeGravada);
        comando.ExecSQL();
    }
}

// The number identifies the running transaction in PostgreSQL and changes with each new one.
// Outside a transaction the answer is 0, because asking then would report the number of a
// transaction made for the question alone.
qint64 IdTransacaoAtual()
{
    Database &db = banco();
    if (!db.InTransaction())
        return 0;
    return valorConsulta(QStringLiteral("SELECT txid_current() AS ID"), {}).toInt64();
}

void TF_Entidade2_Detalhe::IniciaTransacao()
{
    Database &db = banco();
    // Safe to repeat: an open transaction is kept together with the number noted for it. That is
    // why the write methods can each call this first.
    if (db.InTransaction())
        return;
    db.StartTransaction();
    // Remembered for ConfirmaTransacao, which compares it with the number in force at the end.
    transacao_ = IdTransacaoAtual();
}

// Drops everything written since the window's transaction began: the entity, the role copies and
// the list rows alike.
void TF_Entidade2_Detalhe::DesfazTransacao()
{
    Database &db = banco();
    if (db.InTransaction())
        db.Rollback();
    transacao_ = 0;
}

void TF_Entidade2_Detalhe::ConfirmaTransacao(std::optional<PapelEntidade> Papel)
{
    Database &db = banco();
    if (!db.InTransaction())
        return;
    // Another transaction than the one the window began: a detail window's
    // own save committed what came before it.
    const bool parcial = IdTransacaoAtual() != transacao_;
    // The comparison above has to come before Commit, which ends the transaction. If the window
    // began number 5001 and a role window committed it, the current one may be 5002; a failure now
    // loses just the later part, and the message says so.
    try {
        db.Commit();
        transacao_ = 0;
    } catch (const std::exception &) {
        // An error of the rollback itself is swallowed, so that the clerk is told about the failed
        // commit and not about its aftermath.
        try {
            if (db.InTransaction())
                db.Rollback();
        } catch (const std::exception &) {
        }
        transacao_ = 0;
        Dialogs::MessageBox(parcial ? TextoFalhaCommitParcial(Papel) : QString::fromUtf8(TextosEntidade::ProblemaCommit),
                            QString::fromUtf8(TextosEntidade::TituloAdvertencia), MsgDlgType::Error, mbOK);
        // In FormClose this keeps the window open instead of closing it as if the data had been
        // stored.
        throw Abort();
    }
}

void TF_Entidade2_Detalhe::B_GravaClick(QObject *)
{
    ExecutaOnExit();
    VerificaDocumentoDuplicado();
    PostaEmailPendente();
    if (config_.UtilizaWebserviceCep == 1 && Tipo() != u'E' && ConsultaCep(Texto("CEP")) != CEP_ENCONTRADO)
        return; // nothing saved, the window stays open
    // Writes but does not commit. The modal result closes the window, and FormClose makes the
    // commit at that point.
    if (AplicaEntidade())
        SetModalResult(ModalResult::OK);
}

void TF_Entidade2_Detalhe::B_SairClick(QObject *)
{
    PostaEmailPendente();
    if (!SomenteConsulta) // a view closes whatever the record lacks
        VerificaEmailFaturamento();
    // Leaving this way does not discard an open edit by itself: FormClose still asks whether to
    // save it.
    SetModalResult(ModalResult::Cancel);
}

void TF_Entidade2_Detalhe::B_NovoClick(QObject *)
{
    ExecutaOnExit();
    PostaEmailPendente();
    VerificaEmailFaturamento();
    // The current entity must be finished before the next one starts, and an entity without a role
    // is not accepted as finished.
    if (PapeisDaEntidade().isEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("É necessario relacionar o novo registro a um Tipo de Entidade!"),
                            MsgDlgType::Information, mbOK);
        throw Abort();
    }
    if (Editando() && !AplicaEntidade())
        return;
    // Committed here so that the new entity gets a transaction of its own from PreparaDetalhe, and
    // abandoning it cannot undo the one just completed.
    ConfirmaTransacao();
    PreparaDetalhe(0, true);
    situacao = QStringLiteral("N");
    dbrgFormaJuridica->setEnabled(true);
    AplicaLayoutTipoPessoa();
    dbeCodigo->setEnabled(true);
    dbeCodigo->SetReadOnly(false);
    pinta(dbeCodigo, Qt::white);
    for (Query *lista : {Q_Email, Q_Telefones}) {
        if (lista->State() == DataSetState::Edit || lista->State() == DataSetState::Insert)
            lista->Post();
        // Reopened after the insert has given the entity its number, which BeforeOpen binds.
        // Without this the lists would go on showing the previous entity.
        lista->Close();
        lista->Open();
    }
    PageControl1->SetActivePage(tsDados);
    dbeCPF_CNPJ->setEnabled(true);
    dbeCPF_CNPJ->SetReadOnly(false);
    pinta(dbeCPF_CNPJ, Qt::white);
    focaSePuder(dbeCPF_CNPJ);
}

void TF_Entidade2_Detalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    TF_Global_Form::FormClose(Sender, Action);
    // Everything that can refuse the closing is inside this block: a refusal arrives as Abort and
    // leaves the window open.
    try {
        PostaEmailPendente();
        if (!SomenteConsulta)
            VerificaEmailFaturamento();
        if (Editando() && !SomenteConsulta) {
            switch (Dialogs::MessageBox(QStringLiteral("Deseja gravar os dados?"), QStringLiteral("Mensagem"),
                                        MsgDlgType::Confirmation, mbYesNoCancel)) {
            case ModalResult::Yes:
                if (!AplicaEntidade())
                    throw Abort();
                break;
            case ModalResult::No:
                // Cancel undoes the open edit, and CancelUpdates drops what was posted but not yet
                // written. Rows written earlier stay in the transaction and are still committed
                // below.
                qryEntidade->Cancel();
                qryEntidade->CancelUpdates();
                break;
            default:
                throw Abort();
            }
        }
        // The telemarketing side of the phone rule: AntesDeGravar leaves it out because the
        // numbers are in the list, so the list is required here to have a row.
        if (config_.ObrigatoriedadeTelefone == 1 && config_.UtilizaTelemarketing == 1 && Q_Telefones->Active()
            && Q_Telefones->IsEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("É necessário inserir ao menos um telefone na aba \"Telefones\", por favor verifique! "),
                                MsgDlgType::Error, mbOK);
            throw Abort();
        }
        // A new entity that was stored must hold a role.
        if (situacao == QLatin1String("N") && !Editando() && qryEntidade->Active() && !qryEntidade->IsEmpty()) {
            // Asked while the role queries are still open; once they are closed, PapeisDaEntidade
            // would be empty for any entity.
            if (PapeisDaEntidade().isEmpty()) {
                Dialogs::MessageDlg(QStringLiteral("É necessario relacionar o novo registro a um Tipo de Entidade!"),
                                    MsgDlgType::Information, mbOK);
                throw Abort();
            }
            // Read before the query is closed two lines below.
            codigoFuncionarioVeiculo = qryEntidade->FieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).AsFloat();
            AbreConsultasPapeis(false);
            qryEntidade->Close();
        }
        // A view leaves no trace, whatever was written while it was open.
        if (SomenteConsulta)
            DesfazTransacao();
        else
            ConfirmaTransacao();
        PostaEmailPendente();
    } catch (const Abort &) {
        // No message here, since whoever threw the Abort has shown one. This handler stands before
        // the general one, which does report the error.
        Action = CloseAction::None;
    } catch (const std::exception &e) {
        Action = CloseAction::None;
        Application::HandleException(this, e);
    }
}

void TF_Entidade2_Detalhe::FormDestroy(QObject *Sender)
{
    TF_DetailGrid2::FormDestroy(Sender);
    // A second window may have taken the global pointer over, so it is cleared just when it is
    // this window's.
    if (F_Entidade2_Detalhe == this)
        F_Entidade2_Detalhe = nullptr;
    // The global is set to null before the window is freed, so nothing that runs during the
    // release can reach it through a dangling pointer.
    if (F_Historico_Entidade)
        std::exchange(F_Historico_Entidade, nullptr)->Free();
    sefaz_.reset();
    cep_.reset();
}

void TF_Entidade2_Detalhe::B_HistoricoClick(QObject *)
{
    if (F_Historico_Entidade)
        F_Historico_Entidade->ShowModal();
}

// --- Activation ------------------------------------------------------------------------------------

void TF_Entidade2_Detalhe::B_BloquearClick(QObject *)
{
    const bool ativar = B_Bloquear->Caption() == QLatin1String("&Ativar");
    auto *confirmacao = Form::CreateForm<TF_Login_Confirmacao>(nullptr);
    struct Libera {
        TF_Login_Confirmacao *f;
        ~Libera() { f->Free(); }
    } libera{confirmacao};
    confirmacao->Senha->SetText(QString());
    confirmacao->ShowModal();
    // Without a confirmed login nothing has been changed yet, so the method simply ends.
    if (confirmacao->conectou != 1)
        return;
    Query direitos(QStringLiteral("Data_Base"));
    direitos.SQL.SetText(QString::fromUtf8(EntidadeSQL::DireitosBloqueio));
    // The rights checked are those of the user who confirmed in the dialog, who need not be the
    // one logged in. A supervisor can thus approve the change at a clerk's screen.
    direitos.ParamByName(QStringLiteral("USERNAME")).SetAsString(confirmacao->Usuario->Text().trimmed().toUpper());
    direitos.Open();
    // Activating and inactivating are separate rights; a user may hold one without the other, and
    // a user with no row holds neither.
    const char *coluna = ativar ? "PERMITE_DESBLOQUEAR_ENTIDADE" : "PERMITE_BLOQUEAR_ENTIDADE";
    if (direitos.IsEmpty() || direitos.FieldByName(QLatin1String(coluna)).AsInteger() != 1) {
        Dialogs::MessageDlg(ativar ? QStringLiteral("Atenção! Usuário sem permissão para Ativar Entidade! Verifique! ")
                                   : QStringLiteral("Atenção! Usuário sem permissão para Inativar Entidade! Verifique! "),
                            MsgDlgType::Error, mbOK);
        throw Abort();
    }
    IniciaTransacao();
    Query comando(QStringLiteral("Data_Base"));
    comando.SQL.SetText(QString::fromUtf8(EntidadeSQL::BloqueioDesbloqueio));
    comando.ParamByName(QStringLiteral("ATIVA")).SetAsInteger(ativar ? 1 : 0);
    comando.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    // Sent straight to the database and not through the dataset, so the field checks of a Post
    // cannot stand in the way of inactivating an incomplete record.
    comando.ExecSQL();
    // The loaded copy has to follow the direct statement. In an open edit the field is set, so
    // that a later save does not bring the old value back; otherwise the row is read again, except
    // with changes pending, which a refresh could lose.
    if (Editando())
        qryEntidade->FieldByName(QStringLiteral("ATIVA")).SetAsInteger(ativar ? 1 : 0);
    else if (!qryEntidade->UpdatesPending())
        qryEntidade->Refresh();
    HabilitaTelaAtiva(ativar);
    Dialogs::MessageDlg(ativar ? QStringLiteral("Entidade Ativada com Sucesso!") : QStringLiteral("Entidade Inativada com Sucesso!"),
                        MsgDlgType::Information, mbOK);
}

// --- Look-ups ------------------------------------------------------------------------------------

void TF_Entidade2_Detalhe::PreencheEnderecoDoServico()
{
    // Valid just after a successful query or search on the CEP window, whose last answer it
    // copies. The dataset must be open for editing.
    const TDadosCEP &d = cep_->Janela()->Dados;
    auto campo = [&](const char *c) -> Field & { return qryEntidade->FieldByName(QLatin1String(c)); };
    campo("ENDERECO").SetAsString(d.Endereco);
    campo("BAIRRO").SetAsString(d.Bairro);
    campo("CIDADE").SetAsString(d.Municipio);
    campo("UF").SetAsString(d.UF);
    cidade = QString::number(std::int64_t(d.IDCidade));
    // The service answers with a street but no house number, so the clerk is taken to that field
    // next.
    focaSePuder(dbeNumero);
}

void TF_Entidade2_Detalhe::dbeCEPExit(QObject *)
{
    if (Tipo() == u'E' || !Editando())
        return;
    const QString cep = Texto("CEP");
    auto campo = [&](const char *c) -> Field & { return qryEntidade->FieldByName(QLatin1String(c)); };
    if (config_.UtilizaWebserviceCep == 1) {
        const int r = ConsultaCep(cep);
        // An unknown CEP and a failed connection get different texts, since just the first is
        // something the clerk can correct. Both refuse the field.
        if (r == CEP_NAO_ENCONTRADO)
            Recusa({QString::fromUtf8(TextosEntidade::CepNaoEncontrado), MsgDlgType::Error, QStringLiteral("CEP"), {}});
        if (r != CEP_ENCONTRADO)
            Recusa({QString::fromUtf8(TextosEntidade::FalhaComunicacao), MsgDlgType::Error, QStringLiteral("CEP"), {}});
        const TDadosCEP &d = cep_->Janela()->Dados;
        // An address already there is not replaced without asking. Answering no keeps the new CEP
        // next to the old address; with an empty street the data goes in at once.
        if (!campo("ENDERECO").AsString().trimmed().isEmpty()) {
            const QString pergunta = QStringLiteral("Atualizar o campos?\rEndereço: ") + d.Endereco + QStringLiteral("\rBairro: ")
                                     + d.Bairro + QStringLiteral("\rCidade: ") + d.Municipio + u'-' + d.UF;
            if (Dialogs::MessageDlg(pergunta, MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
                return;
        }
        PreencheEnderecoDoServico();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(EntidadeSQL::CepCidade));
    q.ParamByName(QStringLiteral("CEP")).SetAsString(cep);
    q.Open();
    if (!cep.trimmed().isEmpty()) {
        if (q.IsEmpty()) {
            // Warns without refusing, unlike the service path. The save still demands a known CEP
            // in AplicaEntidade.
            Dialogs::MessageBox(QStringLiteral("O CEP %1 não está cadastrado.").arg(dbeCEP->Text()), QStringLiteral("Mensagem"),
                                MsgDlgType::Warning, mbOK);
            if (qryEntidade->State() == DataSetState::Insert)
                focaSePuder(dbeCEP);
        } else if (campo("ENDERECO").AsString().isEmpty()) {
            // The street from the table fills just an empty field, so one typed by hand is kept.
            campo("ENDERECO").SetAsString(q.FieldByName(QStringLiteral("LOGRADOURO")).AsString());
        }
    }
    const bool comCidade = !q.IsEmpty() && !q.FieldByName(QStringLiteral("DESCRICAO")).IsNull();
    // Without credit limit approval, a known city replaces the one in the record and an unknown
    // one leaves it, or restores the one shown in the entity list.
    if (config_.AprovacaoLimiteCredito != 1) {
        if (comCidade) {
            campo("CIDADE").SetAsString(q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
            campo("UF").SetAsString(q.FieldByName(QStringLiteral("UF")).AsString());
        } else if (situacao == QLatin1String("A") && F_Entidade2 && F_Entidade2->qryEntidades->Active()
                   && !F_Entidade2->qryEntidades->IsEmpty()) {
            // No city for the code: an entity being changed keeps the one the entity list shows.
            for (const char *c : {"CIDADE", "UF"})
                campo(c).SetValue(F_Entidade2->qryEntidades->FieldByName(QLatin1String(c)).Value());
        }
    } else {
        // With credit limit approval, the city must come from the table: an unknown one empties
        // city and state, and step 10 of AntesDeGravar then refuses the save until both are there.
        cidade = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("CODIGO_CIDADE")).AsString();
        campo("CIDADE").SetAsString(comCidade ? q.FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString());
        campo("UF").SetAsString(comCidade ? q.FieldByName(QStringLiteral("UF")).AsString() : QString());
    }
    if (!cep.trimmed().isEmpty() && (q.IsEmpty() || q.FieldByName(QStringLiteral("CIDADES")).AsInteger() == 0))
        Dialogs::MessageDlg(QStringLiteral("CEP Inválido!!"), MsgDlgType::Warning, mbOK);
}

void TF_Entidade2_Detalhe::sbPesquisaCEPClick(QObject *)
{
    if (!sbPesquisaCEP->isEnabled())
        return;
    // Called just after something was chosen, so a cancelled search does not put the record into
    // editing and does not enable "Grava".
    auto editando = [this] {
        if (!Editando())
            qryEntidade->Edit();
    };
    if (config_.UtilizaWebserviceCep != 1) {
        focaSePuder(dbeCEP);
        if (!TF_PesquisaGlobal2)
            return;
        const Variant cep = TF_PesquisaGlobal2->Open(QString::fromUtf8(EntidadeSQL::PesquisaCep), 1, 3, 1, pgWordSearch);
        if (cep.isNull())
            return;
        editando();
        qryEntidade->FieldByName(QStringLiteral("CEP")).SetAsString(cep.toString());
        // Setting the field by code triggers no exit, so the address lookup is started by hand, as
        // if the CEP had been typed.
        dbeCEPExit(dbeCEP);
        return;
    }
    const int r = cep_->Janela()->Pesquisa();
    if (r == CEP_PESQUISA_CANCELADA)
        return;
    editando();
    if (r == CEP_NAO_ENCONTRADO)
        Recusa({QString::fromUtf8(TextosEntidade::CepNaoEncontrado), MsgDlgType::Error, QStringLiteral("CEP"), {}});
    if (r != CEP_ENCONTRADO)
        Recusa({QString::fromUtf8(TextosEntidade::FalhaComunicacao), MsgDlgType::Error, QStringLiteral("CEP"), {}});
    // Unlike the local search there is no second query: the search window already holds the full
    // address, which is copied next.
    qryEntidade->FieldByName(QStringLiteral("CEP")).SetAsString(cep_->Janela()->Dados.CEP);
    PreencheEnderecoDoServico();
}

void TF_Entidade2_Detalhe::sbCadastroCepClick(QObject *)
{
    auto *registro = Form::CreateForm<TF_CepCadastro>(this);
    registro->ShowModal();
    registro->Free();
}

void TF_Entidade2_Detalhe::b_paisClick(QObject *)
{
    if (!b_pais->isEnabled() || !TF_PesquisaGlobal2)
        return;
    const Variant codigo = TF_PesquisaGlobal2->Open(QString::fromUtf8(EntidadeSQL::PesquisaPais), 1, 2, 1, pgWordSearch);
    if (codigo.isNull())
        return;
    if (!Editando())
        qryEntidade->Edit();
    qryEntidade->FieldByName(QStringLiteral("CODIGO_PAIS")).SetValue(codigo);
    DBEPaisExit(DBEPais);
}

void TF_Entidade2_Detalhe::DBEPaisExit(QObject *)
{
    if (!Editando())
        return;
    // The description follows the code at each change; an emptied code empties it as well, so an
    // old country name cannot stay beside a blank code.
    const Variant codigo = qryEntidade->FieldByName(QStringLiteral("CODIGO_PAIS")).Value();
    qryEntidade->FieldByName(QStringLiteral("DESCRICAO_PAIS"))
        .SetValue(codigo.isNull() ? Variant()
                                  : RetornaValorCampo(QStringLiteral("kavro_fis.pais"), QStringLiteral("descricao"),
                                                      QStringLiteral("codigo_pais"), QString(), codigo));
}

void TF_Entidade2_Detalhe::sbPesquisaCPF_CNPJClick(QObject *)
{
    if (!sbPesquisaCPF_CNPJ->isEnabled() || !TF_PesquisaGlobal2)
        return;
    focaSePuder(dbeCPF_CNPJ);
    QString titulo = QStringLiteral("CPF/CNPJ");
    // For a company abroad the column takes the configured name of the document, one for J and
    // another for the other types. A blank setting falls back to "CPF/CNPJ".
    if (config_.EmpresaNoExterior()) {
        const QString exterior = Tipo() == u'J' ? config_.NomenclaturaRegistroExterior : config_.ExteriorNomenclaturaFisica;
        if (!exterior.isEmpty())
            titulo = exterior;
    }
    // The title is put into the statement as a column name and not as a value, so it cannot be a
    // parameter and needs the quoting of identificadorSql.
    const Variant documento = TF_PesquisaGlobal2->Open(
        QString::fromUtf8(EntidadeSQL::PesquisaDocumento).arg(identificadorSql(titulo)), 2, 1, 1, pgWordSearch);
    if (documento.isNull())
        return;
    if (!Editando())
        qryEntidade->Edit();
    qryEntidade->FieldByName(QStringLiteral("CPF_CNPJ")).SetAsString(documento.toString());
    // A chosen document goes through the same checks as a typed one.
    dbeCPF_CNPJExit(dbeCPF_CNPJ);
}

// The mode decides how far the answer reaches. Cadastro fills a new entity without asking,
// Consulta records the answer for a customer and may block it, ConsultaParcial asks before it
// overwrites, and Pesquisa does nothing.
void TF_Entidade2_Detalhe::ConsultarDadosSefaz(const QString &CNPJ, const QString &UF, double codigoEmpresa,
                                               double codigoCliente, TTipoConsulta tipo)
{
    if (tipo == TTipoConsulta::Pesquisa)
        return;
    if (!sefaz_) {
        // Just ConsultaParcial is started by a click, so just there the clerk is told that the
        // service is unavailable. The other modes pass silently and the data is typed by hand.
        if (tipo == TTipoConsulta::ConsultaParcial)
            Dialogs::MessageDlg(QString::fromUtf8(SEFAZ_INDISPONIVEL), MsgDlgType::Information, mbOK);
        return;
    }
    // A reference and not a copy: the queries below refill this record, so x shows the new answer
    // right after each call.
    const TXMLCadastro &x = sefaz_->XMLCadastro;
    auto campo = [&](const char *c) -> Field & { return qryEntidade->FieldByName(QLatin1String(c)); };
    auto editando = [this] {
        if (!Editando())
            qryEntidade->Edit();
    };
    // The flag becomes 1 when the tax regime mentions SIMPLES in any case and the registration
    // status is not "0". "Simples Nacional" with status "1" gives 1; with status "0" it gives 0.
    auto simples = [&] {
        campo("SIMPLES_NACIONAL").SetAsInteger(
            x.RegimeApuracao.toUpper().contains(QLatin1String("SIMPLES")) && x.SituacaoCadastro != QLatin1String("0") ? 1 : 0);
    };
    switch (tipo) {
    case TTipoConsulta::Cadastro: {
        const int r = sefaz_->ConsultaNovoCNPJ(CNPJ, codigoEmpresa);
        // Without a usable answer the document and the person type are unlocked, so that the clerk
        // can correct them and go on by hand.
        if (r != SEFAZ_ATIVO && r != SEFAZ_INATIVO && r != SEFAZ_CEP_NAO_ENCONTRADO) {
            dbeCPF_CNPJ->SetReadOnly(false);
            dbrgFormaJuridica->setEnabled(true);
            return;
        }
        editando();
        const std::pair<const char *, const QString *> valores[] = {
            {"NOME", &x.Nome},     {"FANTASIA", &x.Fantasia}, {"RG_INSCRICAO", &x.IE}, {"ENDERECO", &x.Endereco},
            {"NUMERO", &x.Numero}, {"BAIRRO", &x.Bairro},     {"CIDADE", &x.Cidade},   {"CEP", &x.CEP},
            {"UF", &x.UF},         {"CODIGO_CNAE", &x.CNAE}};
        // Each column is overwritten, also with an empty value. That suits a new entity; the
        // partial update below skips empty values instead.
        for (const auto &[c, v] : valores)
            campo(c).SetAsString(*v);
        simples();
        // The data now belongs to this document, so the document and the type are locked against a
        // change that would separate them.
        dbeCPF_CNPJ->SetReadOnly(true);
        dbrgFormaJuridica->setEnabled(false);
        // The rest of the answer is kept; just the CEP is left to the clerk, selected so that
        // typing replaces it.
        if (r == SEFAZ_CEP_NAO_ENCONTRADO) {
            Dialogs::MessageDlg(QStringLiteral("A consulta de dados no WebService retornou um CEP inválido! Será necessário "
                                               "corrigir essa informação."),
                                MsgDlgType::Warning, mbOK);
            if (dbeCEP->isEnabled()) {
                focaSePuder(dbeCEP);
                dbeCEP->selectAll();
            }
        }
        return;
    }
    case TTipoConsulta::Consulta: {
        // When the answer at hand is already for this document, it is used again and counted as
        // SEFAZ_ATIVO without a new query.
        const int r = CNPJ != x.CNPJ ? sefaz_->ConsultaCNPJ(CNPJ, UF, codigoEmpresa) : SEFAZ_ATIVO;
        if (r == SEFAZ_ATIVO || r == SEFAZ_INATIVO) {
            Query ocorrencia(QStringLiteral("Data_Base"));
            ocorrencia.SQL.SetText(QString::fromUtf8(EntidadeSQL::OcorrenciaSefaz));
            ocorrencia.ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetAsFloat(codigoCliente);
            // The name is the document followed by the server's day, so two answers for one
            // document on the same day carry the same name.
            ocorrencia.ParamByName(QStringLiteral("NOME_ARQUIVO"))
                .SetAsString(CNPJ + FormatDateTime(QStringLiteral("ddmmyyyy"), RetornaDataHoraServidor()) + QStringLiteral(".xml"));
            ocorrencia.ParamByName(QStringLiteral("ARQUIVO")).SetAsString(x.XML);
            ocorrencia.ExecSQL();
            // Any status other than "1" blocks the customer, which includes an empty one.
            if (x.SituacaoCadastro != QLatin1String("1")) {
                Query bloqueio(QStringLiteral("Data_Base"));
                bloqueio.SQL.SetText(QString::fromUtf8(EntidadeSQL::BloqueioSefaz));
                bloqueio.ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetAsFloat(codigoCliente);
                bloqueio.ExecSQL();
            }
        }
        // Forgets the document, so that the next request asks the service again and does not reuse
        // this answer.
        sefaz_->XMLCadastro.CNPJ.clear();
        return;
    }
    case TTipoConsulta::ConsultaParcial: {
        const int r = sefaz_->ConsultaCNPJ(CNPJ, UF, codigoEmpresa);
        if (r != SEFAZ_ATIVO && r != SEFAZ_INATIVO)
            return;
        editando();
        // This code and the tax flag are updated without a question. SpeedButton1Click also reads
        // the code afterwards to tell whether the entity has data at all.
        campo("CODIGO_CNAE").SetAsString(x.CNAE);
        simples();
        const std::tuple<const char *, const char *, const QString *> linhas[] = {
            {"Nome: ", "NOME", &x.Nome},           {"Fantasia: ", "FANTASIA", &x.Fantasia},
            {"I.E.: ", "RG_INSCRICAO", &x.IE},     {"Endereço: ", "ENDERECO", &x.Endereco},
            {"Número: ", "NUMERO", &x.Numero},     {"Bairro: ", "BAIRRO", &x.Bairro},
            {"Cidade: ", "CIDADE", &x.Cidade},     {"UF: ", "UF", &x.UF},
            {"CEP: ", "CEP", &x.CEP}};
        QString pergunta;
        // Just the values that came filled are offered, and the same test guards the writing
        // below, so a gap in the answer cannot erase what is stored.
        for (const auto &[rotulo, c, v] : linhas)
            if (!v->isEmpty())
                pergunta += u'\r' + QString::fromUtf8(rotulo) + *v;
        if (pergunta.isEmpty()
            || Dialogs::MessageDlg(QStringLiteral("Atualizar Dados?") + pergunta, MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
            return;
        for (const auto &[rotulo, c, v] : linhas)
            if (!v->isEmpty())
                campo(c).SetAsString(*v);
        return;
    }
    case TTipoConsulta::Pesquisa:
        return;
    }
}

void TF_Entidade2_Detalhe::SpeedButton1Click(QObject *)
{
    if (!sefaz_) {
        Dialogs::MessageDlg(QString::fromUtf8(SEFAZ_INDISPONIVEL), MsgDlgType::Information, mbOK);
        return;
    }
    // The record is posted first, which runs all the save checks, and then opened again, so the
    // clerk's changes are already in the cache when the answer arrives.
    if (Editando())
        qryEntidade->Post();
    qryEntidade->Edit();
    lbAguardeSefaz->adjustSize();
    lbAguardeSefaz->move((width() - lbAguardeSefaz->width()) / 2, (height() - lbAguardeSefaz->height()) / 2);
    lbAguardeSefaz->raise();
    lbAguardeSefaz->setVisible(true);
    // Lets the label be painted now; the query that follows blocks the window until it ends.
    Application::ProcessMessages();
    try {
        ConsultarDadosSefaz(Texto("CPF_CNPJ"), Texto("UF"), 1, 0, TTipoConsulta::ConsultaParcial);
    } catch (...) {
        // The notice must not stay on screen when the query fails; the exception then goes on to
        // the caller.
        lbAguardeSefaz->setVisible(false);
        throw;
    }
    lbAguardeSefaz->setVisible(false);
    if (Texto("CODIGO_CNAE").isEmpty())
        Dialogs::MessageDlg(QStringLiteral("A consulta não retonou os dados, favor inserir manualmente!"),
                            MsgDlgType::Information, mbOK);
}

// --- E-mail and phone lists ---------------------------------------------------------------------

void TF_Entidade2_Detalhe::SpeedButton24Click(QObject *)
{
    // A complete row still being typed is stored first, so adding another does not depend on the
    // grid to save it.
    PostaEmailPendente();
    Q_Email->Append();
    grdEmail->setFocus(Qt::OtherFocusReason);
}

void TF_Entidade2_Detalhe::SpeedButton25Click(QObject *)
{
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir o registro ?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    if (!Q_Email->IsEmpty())
        Q_Email->Delete();
}

void TF_Entidade2_Detalhe::B_AdicionaClick(QObject *)
{
    AplicaEntidade();
    Q_Telefones->Append();
    grdTelefones->setFocus(Qt::OtherFocusReason);
}

void TF_Entidade2_Detalhe::B_ExcluiClick(QObject *)
{
    AplicaEntidade();
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    if (!Q_Telefones->IsEmpty())
        Q_Telefones->Delete();
}

// --- Credit analysis ------------------------------------------------------------------------------

void TF_Entidade2_Detalhe::DetalhesAnaliseCredito()
{
    // B_Sair is left out of the buttons below, so the window can still be closed.
    // FFlagAnaliseCreditoDetalhes keeps AtualizaGrava from enabling "Grava" again later.
    for (TabSheet *t : {tsDados, tsEmail, tsTelefones})
        t->setEnabled(false);
    for (MenuItem *m : {Novo1, Grava1})
        m->SetEnabled(false);
    for (SpeedButton *b : {B_Novo, B_Grava, B_Historico, B_Bloquear})
        b->SetEnabled(false);
}

// Takes customer and value from the caller's current row. It neither starts nor commits a
// transaction, so the statement belongs to whichever one is open on the connection.
void TF_Entidade2_Detalhe::InsereLimiteCredito(const DataSet &AQuery)
{
    Query comando(QStringLiteral("Data_Base"));
    comando.SQL.SetText(QString::fromUtf8(EntidadeSQL::LimiteCredito));
    comando.ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(AQuery.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value());
    comando.ParamByName(QStringLiteral("VALOR_SOLICITADO"))
        .SetValue(AQuery.FieldByName(QStringLiteral("LIMITE_CREDITO_AJUSTADO")).Value());
    comando.ExecSQL();
}

void TF_Entidade2_Detalhe::FormKeyPress(QObject *Sender, QChar &Key)
{
    TF_DetailGrid2::FormKeyPress(Sender, Key);
    const QWidget *alvo = KeyTarget();
    // In these three fields separators are swallowed by clearing the key: typing 12.345-6 leaves
    // 123456. Other fields keep what the base window decided about the key.
    if (alvo != dbeRG_IE && alvo != dbeNumeroRG && alvo != dbeInscricaoMunicipal)
        return;
    if (Key == u',' || Key == u'-' || Key == u'.' || Key == DefaultFormatSettings().DecimalSeparator)
        Key = QChar();
}

// --- Role links --------------------------------------------------------------------------------

std::optional<PapelEntidade> TF_Entidade2_Detalhe::PapelMarcado() const
{
    // The radios share one parent, so at most one is checked. None is checked at first, or after a
    // refused customer address, and the result is then empty.
    for (const auto &[papel, radio] : rbTipos)
        if (radio->isChecked())
            return papel;
    return std::nullopt;
}

void TF_Entidade2_Detalhe::MarcaPapel(PapelEntidade Papel)
{
    for (const auto &[papel, radio] : rbTipos)
        if (papel == Papel) {
            radio->setChecked(true);
            // Needed because setChecked sends no clicked signal; without it the two buttons would
            // keep the state of the former choice.
            rbAssessorPecuarioClick(radio);
        }
}

void TF_Entidade2_Detalhe::rbAssessorPecuarioClick(QObject *)
{
    const std::optional<PapelEntidade> papel = PapelMarcado();
    bbEditTipoEntidade->SetEnabled(papel.has_value());
    const bool ativa = qryEntidade->Active() && !qryEntidade->IsEmpty()
                       && qryEntidade->FieldByName(QStringLiteral("ATIVA")).AsInteger() != 0;
    // Deleting needs a chosen role that the entity holds, an active entity, and a window not
    // opened from the vehicle register. The two tests below can just take the permission away.
    bool exclui = papel && PossuiPapel(*papel) && !ativandoDaTelaVeiculos && ativa;
    // A customer that another register created, and a dismissed employee, stay.
    if (exclui && papel == PapelEntidade::Cliente
        && qryCliente->FieldByName(QStringLiteral("ORIGEM")).AsString() != QLatin1String("C"))
        exclui = false;
    if (exclui && papel == PapelEntidade::Funcionario && !qryFuncionario->FieldByName(QStringLiteral("DATA_DEMISSAO")).IsNull())
        exclui = false;
    bbDelTipoEntidade->SetEnabled(exclui);
}

// Returns true when the role may not be opened, with the reason already shown. It throws nothing,
// so the caller still goes through its closing steps.
bool TF_Entidade2_Detalhe::RecusaDetalhe(PapelEntidade Papel)
{
    // The state registration of a Brazilian company's customers, suppliers and carriers.
    const auto exigeIE = [this](PapelEntidade p) {
        return p == PapelEntidade::Cliente || p == PapelEntidade::Fornecedor || p == PapelEntidade::Transportadora;
    };
    // The demand comes from the role being opened or from any role held: opening the
    // representative's detail of an entity that is already a supplier requires the registration as
    // well.
    bool exige = exigeIE(Papel);
    for (const TPapelEntidade &p : PapeisEntidade())
        exige = exige || (exigeIE(p.Papel) && PossuiPapel(p.Papel));
    if (exige && Texto("RG_INSCRICAO").trimmed().isEmpty() && config_.CodigoPaisEmpresa == CODIGO_PAIS_BRASIL) {
        Dialogs::MessageBox(lbRG_IE->Caption() + QStringLiteral(" não informado!"), QStringLiteral("Atenção"),
                            MsgDlgType::Warning, mbOK);
        focaSePuder(dbeRG_IE);
        return true;
    }
    // An employee may not be a contractor at the same time, nor the reverse.
    const auto vinculoAtivo = [this](const char *tipo) {
        return valorConsulta(QString::fromUtf8(EntidadeSQL::VinculoAtivo),
                             {{"ID_ENTIDADE", qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value()},
                              {"TIPO", QString::fromLatin1(tipo)}})
                   .toInt()
               > 0;
    };
    // Names the role that excludes the chosen one: "TR" when an employee is being opened, "PR"
    // when a contractor is. For the other roles it is null and no query is made.
    const char *outro = Papel == PapelEntidade::Funcionario ? "TR" : Papel == PapelEntidade::Terceiro ? "PR" : nullptr;
    if (outro && vinculoAtivo(outro)) {
        Dialogs::MessageDlg(QStringLiteral("A Entidade %1 já está cadastrada como \"%2\"!")
                                .arg(Texto("CODIGO_ENTIDADE"), Papel == PapelEntidade::Funcionario
                                                                   ? QStringLiteral("Terceiro")
                                                                   : QStringLiteral("Funcionário")),
                            MsgDlgType::Information, mbOK);
        return true;
    }
    return false;
}

void TF_Entidade2_Detalhe::AbreJanelaPapel(PapelEntidade Papel)
{
    // The role windows are registered from elsewhere as factories, so a role can lack one; the
    // clerk is then told, and nothing opens.
    const FabricaJanelaPapel fabrica = JanelaDoPapel(Papel);
    if (!fabrica) {
        Dialogs::MessageDlg(TextoPapelSemJanela(Papel), MsgDlgType::Information, mbOK);
        return;
    }
    Form *janela = fabrica(nullptr);
    mostraLiberando(janela);
}

void TF_Entidade2_Detalhe::AbreFuncionario()
{
    // With the payroll in use, the entity's employee records per company come first.
    if (config_.UtilizaFolhaPagamento == 1)
        if (const FabricaListaFuncionarios lista = ListaFuncionariosEmpresa()) {
            // The list may decline by returning null. In that case, and also without the payroll
            // or without a registered list, the ordinary employee window below is opened.
            if (Form *janela = lista(nullptr, qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger())) {
                mostraLiberando(janela);
                return;
            }
        }
    AbreJanelaPapel(PapelEntidade::Funcionario);
}

bool TF_Entidade2_Detalhe::ConfirmaEnderecoCliente()
{
    // Starts as a yes and is read back at the end, so the address window decides the answer by
    // changing this member while it is shown.
    cadastraEnderecoCliente = true;
    // The question concerns a customer about to be created; one that already exists, or a company
    // that does not check addresses, goes straight on.
    if (config_.ValidarEnderecoCliente != 1 || PossuiPapel(PapelEntidade::Cliente))
        return true;
    qryLocalizaEnderecoClientes->Close();
    for (const char *c : {"CEP", "ENDERECO", "NUMERO"})
        qryLocalizaEnderecoClientes->ParamByName(QLatin1String(c)).SetValue(qryEntidade->FieldByName(QLatin1String(c)).Value());
    qryLocalizaEnderecoClientes->ParamByName(QStringLiteral("ID_ENTIDADE"))
        .SetValue(qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value());
    qryLocalizaEnderecoClientes->Open();
    if (!qryLocalizaEnderecoClientes->IsEmpty()) {
        auto *janela = Form::CreateForm<TF_Entidade2_Cliente_EnderecoR>(nullptr);
        mostraLiberando(janela);
    }
    return cadastraEnderecoCliente;
}

void TF_Entidade2_Detalhe::bbEditTipoEntidadeClick(QObject *)
{
    const std::optional<PapelEntidade> papel = PapelMarcado();
    if (!papel)
        return;
    bool aplicada;
    {
        // Tells step 14 of AntesDeGravar which role is coming. It holds just during this save: the
        // guard clears it even when the save throws, so a later plain save is not judged by it.
        papelSendoDado_ = papel;
        const struct Dado {
            std::optional<PapelEntidade> &p;
            ~Dado() { p.reset(); }
        } dado{papelSendoDado_};
        aplicada = AplicaEntidade();
    }
    // The entity is saved before the role is judged and opened, because a role window needs a
    // stored entity to attach to.
    if (aplicada && !RecusaDetalhe(*papel)) {
        const int id = qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).AsInteger();
        try {
            if (*papel == PapelEntidade::Cliente) {
                if (ConfirmaEnderecoCliente())
                    AbreJanelaPapel(*papel);
                else
                    for (const auto &[p, radio] : rbTipos)
                        if (p == PapelEntidade::Cliente) {
                            // Qt does not let the checked radio of an exclusive group be unchecked
                            // by setChecked(false), so exclusivity is lifted for that one step and
                            // put back.
                            radio->setAutoExclusive(false);
                            radio->setChecked(false);
                            radio->setAutoExclusive(true);
                        }
            } else if (*papel == PapelEntidade::Funcionario) {
                AbreFuncionario();
            } else {
                AbreJanelaPapel(*papel);
            }
        } catch (...) {
            // The role window may have stored something before it failed, so the entity and its
            // roles are read again before the error goes on.
            PreparaDetalhe(id, false);
            throw;
        }
        PreparaDetalhe(id, false);
    }
    // Commits as soon as the entity has a role. Without one the transaction stays open, so an
    // entity that still needs a role is not made permanent by this button.
    if (!PapeisDaEntidade().isEmpty())
        ConfirmaTransacao(papel);
}

void TF_Entidade2_Detalhe::bbDelTipoEntidadeClick(QObject *)
{
    const std::optional<PapelEntidade> papel = PapelMarcado();
    // The button's state holds the rules worked out in rbAssessorPecuarioClick, such as the origin
    // of a customer or a dismissal, so a disabled button also stops calls that do not come from a
    // click.
    if (!papel || !bbDelTipoEntidade->Enabled())
        return;
    IniciaTransacao();
    const EntidadeSQL::ExclusaoPapel *exclusao = nullptr;
    for (const EntidadeSQL::ExclusaoPapel &e : EntidadeSQL::ExclusoesPapeis)
        if (e.Papel == *papel)
            exclusao = &e;
    if (Dialogs::MessageBox(QString::fromUtf8(exclusao->Pergunta), QStringLiteral("Mensagem"), MsgDlgType::Confirmation,
                            mbYesNo)
        != ModalResult::Yes)
        return;
    const Variant id = qryEntidade->FieldByName(QStringLiteral("ID_ENTIDADE")).Value();
    {
        // A refused delete leaves the window's transaction usable.
        ScopedSavepoint ponto(banco(), QStringLiteral("exclui_papel"));
        Query comando(QStringLiteral("Data_Base"));
        // Two rows are removed for the role: the role's own and the link between the entity and
        // the role's type. Both are behind the savepoint, so a refusal of the second brings the
        // first back.
        comando.SQL.SetText(QString::fromUtf8(exclusao->Exclusao));
        comando.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(id);
        comando.ExecSQL();
        Query relacao(QStringLiteral("Data_Base"));
        relacao.SQL.SetText(QString::fromUtf8(EntidadeSQL::DelRelacEntidade));
        relacao.ParamByName(QStringLiteral("OLD_ID_ENTIDADE")).SetValue(id);
        relacao.ParamByName(QStringLiteral("ID_TIPO_ENTIDADE"))
            .SetValue(Q_Parametro_Setup->FieldByName(QLatin1String(DadosPapel(*papel).ColunaSetup)).Value());
        relacao.ExecSQL();
        // The special regime applies to producers, whose panel FormShow shows just for that role.
        // Losing the role switches the flag off, since it could no longer be seen or changed here.
        if (*papel == PapelEntidade::Pecuarista) {
            pnlRegimeEspecial->setVisible(false);
            Query regime(QStringLiteral("Data_Base"));
            regime.SQL.SetText(QString::fromUtf8(EntidadeSQL::RegimeEspecialDesligado));
            regime.ParamByName(QStringLiteral("ID_ENTIDADE")).SetValue(id);
            regime.ExecSQL();
        }
        ponto.Release();
    }
    // Rebuilds the boxes, radios and buttons from the database. The removal is not committed here;
    // it waits for the next commit of the window's transaction.
    PreparaDetalhe(id.toInt(), false);
}
