/*
 * Turns an exception that reaches the application into a message the user can read, with the
 * technical detail kept for copying. TF_Erro_Class installs itself as the exception handler; its
 * Translate drops silent aborts, sends accounting errors to their own window and passes the rest
 * through TraduzErro. TraduzErro asks the database for a wording and falls back to a built-in
 * table keyed by SQLSTATE. The accounting path stores the inconsistencies, lists them in a modal
 * window that can print them, and then deletes them. The list window owns the query and the row
 * source its report reads, so it has to outlive the report.
 */
#include "foundation/forms/U_Erro.h"

#include "foundation/ConfiguracaoImplantacao.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/U_Controles.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Application.h"
#include "platform/ui/Translation.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TF_Erro_Class *TF_Erro = nullptr;

namespace {

// The parameter name and the MENSAGEM alias are used by name in TraduzErro, so they have to change
// together.
const char *const SQL_MENSAGEM_ERRO = "SELECT kavro.pkg_erro__mensagem_erro(:mensagem) MENSAGEM FROM DUAL";

const char *const SQL_GRAVA_INCONSISTENCIA =
    "SELECT kavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()";
// Clean-up of the accounting path: the package's own reset, then the rows.
const char *const SQL_ZERA_INCONSISTENCIA = "SELECT kavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia()";
const char *const SQL_APAGA_INCONSISTENCIA = "DELETE FROM kavro_fis.inconsistencia_contabilizacao";

// DESCRICAO is the first 250 characters of DESCRICAO_ERRO and feeds the grid; I.* also brings the
// full text, which the printed report uses.
const char *const SQL_INCONSISTENCIAS = R"(SELECT I.*,
       SUBSTR(I.DESCRICAO_ERRO, 1, 250) DESCRICAO
  FROM KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO I
 ORDER BY I.DATA, I.ESPECIE)";

// Runs a statement for its effect and reads no result, which is why a SELECT that calls a package
// function also goes through ExecSQL.
void executa(const char *sql)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(sql));
    q.ExecSQL();
}

// The product's Exception carries its message as a QString and is tried first; the what() of other
// exceptions is decoded as UTF-8.
QString mensagemDe(const std::exception &E)
{
    if (auto *e = dynamic_cast<const Exception *>(&E))
        return e->message();
    return QString::fromUtf8(E.what());
}

// What the user reads of a server error that the wording table does not know:
// one sentence by the error's SQLSTATE, in the session's language. The
// server's own text (English, technical) stays in the technical text.
struct TextoGenerico {
    // Compared as a prefix, so other lengths work too: "57P" takes 57P01 but not 57014, which has
    // its own row.
    const char *estado; // a full SQLSTATE, or its two-character class
    // The order is fixed by textoGenerico, which uses the active language minus one as the index.
    const char *texto[3]; // Portuguese, Spanish, English
};

// Order matters because the first match wins. 23505 finds its own row, while 23514 passes 23502,
// 23503 and 23505 and stops at "23". A full state added below its class would never be reached.
const TextoGenerico kTextosGenericos[] = {
    {"22001", {"O texto informado é maior do que o campo permite.",
               "El texto informado es mayor de lo que el campo permite.",
               "The text entered is longer than the field allows."}},
    {"22003", {"O valor informado é maior do que o campo permite.",
               "El valor informado es mayor de lo que el campo permite.",
               "The value entered is larger than the field allows."}},
    {"22", {"Um valor informado não é válido para o campo.",
            "Un valor informado no es válido para el campo.",
            "A value entered is not valid for its field."}},
    {"23502", {"Um campo obrigatório não foi informado.",
               "Un campo obligatorio no fue informado.",
               "A required field was left empty."}},
    {"23503", {"O registro está ligado a outro que não existe ou que ainda o utiliza.",
               "El registro está vinculado a otro que no existe o que todavía lo utiliza.",
               "The record is linked to another one that does not exist or still uses it."}},
    {"23505", {"Já existe um registro com estes dados.",
               "Ya existe un registro con estos datos.",
               "A record with these data already exists."}},
    {"23", {"Os dados informados não são aceitos pelas regras do cadastro.",
            "Los datos informados no son aceptados por las reglas del registro.",
            "The data entered break a rule of the record."}},
    {"40", {"Outro usuário alterou os mesmos dados ao mesmo tempo. Repita a operação.",
            "Otro usuario modificó los mismos datos al mismo tiempo. Repita la operación.",
            "Another user changed the same data at the same time. Please try again."}},
    {"55P03", {"O registro está em uso por outro usuário. Tente novamente em instantes.",
               "El registro está en uso por otro usuario. Intente nuevamente en unos instantes.",
               "The record is in use by another user. Please try again in a moment."}},
    {"57014", {"A operação foi cancelada pelo banco de dados.",
               "La operación fue cancelada por la base de datos.",
               "The operation was cancelled by the database."}},
    {"08", {"A conexão com o banco de dados foi perdida.",
            "Se perdió la conexión con la base de datos.",
            "The connection to the database was lost."}},
    {"57P", {"A conexão com o banco de dados foi perdida.",
             "Se perdió la conexión con la base de datos.",
             "The connection to the database was lost."}},
    {"42501", {"O usuário não tem permissão para esta operação no banco de dados.",
               "El usuario no tiene permiso para esta operación en la base de datos.",
               "The user may not do this operation in the database."}},
    {"", {"Ocorreu um erro no banco de dados. Use \"Copiar informações técnicas\" para enviar os detalhes ao suporte.",
          "Ocurrió un error en la base de datos. Use \"Copiar informações técnicas\" para enviar los detalles al soporte.",
          "A database error occurred. Use \"Copiar informações técnicas\" to send the details to support."}},
};

// A required field the server named, by the caption the clerk reads.
const char *const kCampoObrigatorio[3] = {"O campo \"%1\" é obrigatório e não foi informado.",
                                          "El campo \"%1\" es obligatorio y no fue informado.",
                                          "The field \"%1\" is required and was left empty."};

QString textoGenerico(const QString &estado)
{
    // Languages count from 1 and the texts from 0: language 1 reads texto[0], Portuguese, and
    // language 3 reads texto[2], English. A fourth language needs a further text in each row and
    // in kCampoObrigatorio.
    const int idioma = LanguageDispatcher::Main().ActiveLanguage() - 1;
    // The first row whose state is the error's state or a prefix of it; the
    // table lists full states before their class and ends with the catch-all.
    for (const TextoGenerico &t : kTextosGenericos)
        if (estado.startsWith(QLatin1String(t.estado)))
            return QString::fromUtf8(t.texto[idioma]);
    return {};
}

// A server error of the product's own packages (RAISE with the message the
// user should read) is shown as the server wrote it.
bool mensagemDoProduto(const EDBEngineError &erro)
{
    // P0001 is the state PostgreSQL gives a RAISE EXCEPTION that names no other code.
    return erro.sqlState() == QLatin1String("P0001");
}

// The caption of a column in the window the error came from: the label of
// the control bound to it, else the column's name.
QString legendaDaColuna(const QWidget *Janela, const QString &Coluna)
{
    // The captions are looked up by upper-case column name, so a column the server reports as nome
    // is searched as NOME. With no window, no bound control or an empty label, the upper-case name
    // itself is returned.
    if (Janela)
        if (const QString legenda = LegendasDosControles(Janela).value(Coluna.toUpper()); !legenda.isEmpty())
            return legenda;
    return Coluna.toUpper();
}

const QWidget *janelaDe(QObject *Sender)
{
    // A sender that is not a widget has no window of its own, so the active one stands in. That
    // can be null, which legendaDaColuna accepts.
    if (auto *w = qobject_cast<QWidget *>(Sender))
        return w->window();
    return QApplication::activeWindow();
}

} // namespace

// Gets the wording in two stages: the database's table first, then the local generic sentences for
// server errors that came back unchanged. Original keeps the untouched message, and Janela serves
// just to find a field's caption.
MensagemAoUsuario TraduzErro(const std::exception &E, const QWidget *Janela)
{
    MensagemAoUsuario m;
    m.Original = mensagemDe(E);
    // Null when the error did not come from the server; such an error keeps the looked-up wording
    // or its own message and never gets a generic sentence.
    auto *erroServidor = dynamic_cast<const EDBEngineError *>(&E);
    try {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(SQL_MENSAGEM_ERRO));
        q.ParamByName(QStringLiteral("mensagem")).SetAsString(m.Original);
        q.Open();
        m.Texto = q.FieldByName(QStringLiteral("MENSAGEM")).AsString();
    } catch (const std::exception &falha) {
        // Without the server's wording the user still reads the message itself;
        // why the wording failed goes to the technical text.
        m.Texto = m.Original;
        m.FalhaDaTraducao = mensagemDe(falha);
    }
    // A server error without an entry in the wording table comes back as the
    // server's own text: the user reads the generic sentence instead, naming
    // the field when the server named its column.
    if (erroServidor && m.Texto == m.Original && !mensagemDoProduto(*erroServidor)) {
        const QString coluna = erroServidor->details().columnName;
        // A missing required value in column nome, shown on a control labelled Nome, gives "O
        // campo "Nome" é obrigatório e não foi informado." If the server named no column, the
        // general 23502 sentence is used.
        if (erroServidor->sqlState() == QLatin1String("23502") && !coluna.isEmpty())
            m.Texto = QString::fromUtf8(kCampoObrigatorio[LanguageDispatcher::Main().ActiveLanguage() - 1])
                          .arg(legendaDaColuna(Janela, coluna));
        else
            m.Texto = textoGenerico(erroServidor->sqlState());
    }
    return m;
}

TF_Erro_Class::TF_Erro_Class(QWidget *Owner) : Form(Owner)
{
    setObjectName(QStringLiteral("TF_Erro"));
    SetCaption(QStringLiteral("Mensagem"));
    // A framed dialog with its title, as every message box of the product:
    // the clerk can move it off what it is about and close it by its frame.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(479, 208);
    Client()->SetColor(Qt::white);

    auto *linha = new QHBoxLayout(Client());
    Image2 = new Label(Client(), QStringLiteral("Image2"), QString());
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image2->setAlignment(Qt::AlignTop);
    auto *coluna = new QVBoxLayout;
    Memo1 = new Memo(Client(), QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    // With this policy Qt leaves the context menu to the parent, so a right click on the text can
    // reach contextMenuEvent and open PopupMenu1 in place of the memo's editing menu.
    Memo1->setContextMenuPolicy(Qt::NoContextMenu);
    SpeedButton1 = new SpeedButton(Client(), QStringLiteral("SpeedButton1"), QStringLiteral("&OK"));
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->OnClick = [this](QObject *s) { SpeedButton1Click(s); };
    coluna->addWidget(Memo1, 1);
    coluna->addWidget(SpeedButton1, 0, Qt::AlignRight);
    linha->addWidget(Image2);
    linha->addLayout(coluna, 1);

    PopupMenu1 = new PopupMenu(this, QStringLiteral("PopupMenu1"));
    RegisterMenu(PopupMenu1);
    Copiarinformaestcnicas1 = PopupMenu1->Add(QStringLiteral("Copiarinformaestcnicas1"),
                                              QStringLiteral("Copiar informações técnicas"), {},
                                              [this](QObject *s) { Copiarinformaestcnicas1Click(s); });
    // Return is the shortcut and shares the handler of the OK button, so both ways of closing give
    // the same modal result.
    Fechar1 = PopupMenu1->Add(QStringLiteral("Fechar1"), QStringLiteral("Fechar"), QKeySequence(Qt::Key_Return),
                              [this](QObject *s) { SpeedButton1Click(s); });
}

void TF_Erro_Class::contextMenuEvent(QContextMenuEvent *e)
{
    PopupMenu1->Popup(e->globalPos());
}

// The installed handler captures this window, so it must not stay behind after the window is gone.
// The flag set by Instala keeps a window that was never installed from clearing a handler that
// belongs to another.
TF_Erro_Class::~TF_Erro_Class()
{
    // Freeing the error window also removes it as the exception handler.
    if (instalado_)
        Application::SetOnException({});
}

void TF_Erro_Class::Instala()
{
    Application::SetOnException([this](QObject *Sender, const std::exception &E) { Translate(Sender, E); });
    instalado_ = true;
}

// Handles one error from start to end: decide whether it is shown at all, collect the technical
// text, translate, then show. The memo and sMensagemTecnica are filled before ShowModal because
// TextoTecnico reads both while the window is open.
void TF_Erro_Class::Translate(QObject *Sender, const std::exception &E)
{
    // Abort ends an operation silently, so it leaves before any text is touched or a query is run.
    if (dynamic_cast<const Abort *>(&E))
        return;
    const QString mensagem = mensagemDe(E);
    // The marker is searched in the raw message, before translation, since a translated wording
    // might no longer contain it.
    if (mensagem.contains(QStringLiteral("CTB_ONLINE"))) {
        contabilizacao();
        return;
    }
    // Assigned, not appended, so details of the previous error do not stay in the copied text. The
    // server's detail and a failed lookup's reason follow on lines of their own.
    sMensagemTecnica = mensagem;
    if (auto *erroServidor = dynamic_cast<const EDBEngineError *>(&E))
        sMensagemTecnica += QStringLiteral("\r\n") + erroServidor->technicalText();
    const MensagemAoUsuario traduzida = TraduzErro(E, janelaDe(Sender));
    if (!traduzida.FalhaDaTraducao.isEmpty())
        sMensagemTecnica += QStringLiteral("\r\n") + traduzida.FalhaDaTraducao;
    Memo1->SetText(traduzida.Texto);
    // Centres on the primary screen's free area. For an area of 1920 by 1040 starting at 0,0 the
    // centre is 959,519; less the window's own 239,103 this puts it at 720,416.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    ShowModal();
}

// Records the inconsistencies, shows them if there are some, and clears them afterwards. The rows
// exist for this one showing, so the clean-up runs after a normal close, after an empty result and
// after an exception.
void TF_Erro_Class::contabilizacao()
{
    executa(SQL_GRAVA_INCONSISTENCIA);
    auto limpa = [] {
        executa(SQL_ZERA_INCONSISTENCIA);
        executa(SQL_APAGA_INCONSISTENCIA);
    };
    // Declared outside the try so that the handler can free the window; it is still null there if
    // creating the window threw.
    TF_ProcessarContabilizacaoInconsistencia *janela = nullptr;
    try {
        janela = Form::CreateForm<TF_ProcessarContabilizacaoInconsistencia>(nullptr);
        // Closing first makes Open run the statement again, so the list holds the rows just
        // recorded even if the query was already open.
        janela->Q_Inconsistencia->Close();
        janela->Q_Inconsistencia->Open();
        if (!janela->Q_Inconsistencia->IsEmpty())
            janela->ShowModal();
    } catch (...) {
        if (janela)
            janela->Free();
        limpa();
        // Passed on after the clean-up, so the caller still learns of the failure.
        throw;
    }
    janela->Free();
    limpa();
}

void TF_Erro_Class::SpeedButton1Click(QObject *)
{
    // The result is set before Close so that it is in place when the modal loop ends.
    SetModalResult(ModalResult::OK);
    Close();
}

// Builds the text for the clipboard from what the user saw and what Translate collected. A memo
// with lines A and B gives the first heading, A, B, an empty line, the second heading and the
// technical text.
QString TF_Erro_Class::TextoTecnico() const
{
    const QString fim = QStringLiteral("\r\n");
    // Every line ends in CR LF, the memo's own lines too.
    return QStringLiteral("****** Mensagem Exibida ******") + fim + Memo1->Lines().join(fim) + fim + fim
           + QStringLiteral("****** Mensagem Técnica ******") + fim + sMensagemTecnica + fim;
}

void TF_Erro_Class::Copiarinformaestcnicas1Click(QObject *)
{
    QGuiApplication::clipboard()->setText(TextoTecnico());
}

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *Owner)
    : TF_Single_Form5(Owner)
{
    setObjectName(QStringLiteral("TF_ProcessarContabilizacaoInconsistencia"));
    SetCaption(QStringLiteral("Inconsistências Contábeis"));
    B_Imprime = AddButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    B_Imprime->OnClick = [this](QObject *s) { B_ImprimeClick(s); };
    // The query is created closed with this window as its owner; contabilizacao opens it before
    // the window is shown.
    Q_Inconsistencia = new Query(QStringLiteral("Data_Base"), this);
    Q_Inconsistencia->SQL.SetText(QString::fromUtf8(SQL_INCONSISTENCIAS));
    cxGrid1 = new DBGrid(Client(), QStringLiteral("cxGrid1"), Q_Inconsistencia);
    struct Coluna {
        const char *campo, *titulo;
    };
    static const Coluna colunas[] = {{"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},          {"CHAVE", "Chave"},
                                     {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"}};
    for (const Coluna &c : colunas)
        cxGrid1->AddColumn(QString::fromUtf8(c.campo), QString::fromUtf8(c.titulo));
    // The footer counts rows, and CODIGO_EMPRESA carries it as the first column. The lookup by
    // field name needs that column to stay in the table above.
    DBGridColumn *empresa = cxGrid1->ColumnByField(QStringLiteral("CODIGO_EMPRESA"));
    empresa->Footer = FooterKind::Count;
    empresa->FooterFormat = QStringLiteral("Total:,0");
    cxGrid1->View()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    Client()->AddRow(cxGrid1);
    resize(760, 420);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject *Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // The company name and period are worked out once here and copied to the report's labels at
    // each print, so this has to run before printing.
    sEmpresaContabil = RetornaNomeEmpresa(RetornaEmpresa().toDouble());
    const QString hoje = DateToStr(RetornaDataHoraServidor());
    // Both ends of the period are the server's current date, not the range of the listed rows.
    sPeriodoContabil = hoje + QStringLiteral(" a ") + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject *)
{
    // The report is a temporary that is destroyed at the end of this statement, so LabelEmpresa_
    // and LabelPeriodo_ must not be used after it.
    Relatorio()->print();
}

// Builds a new report over the rows of Q_Inconsistencia and hands its ownership to the caller. The
// window keeps the row source and pointers to two labels, and a further call replaces all three,
// so work with one report at a time.
std::unique_ptr<Report> TF_ProcessarContabilizacaoInconsistencia::Relatorio()
{
    auto r = std::make_unique<Report>();
    r->title = Caption();
    r->pageSize = QPageSize(QPageSize::A4);
    r->orientation = QPageLayout::Portrait;
    r->margins = QMarginsF(6.35, 6.35, 6.35, 19.05); // left, top, right, bottom
    r->font = reportFont(QStringLiteral("Arial"), 8);
    // The report gets a plain pointer while linhas_ owns the source, so the source must stay alive
    // as long as the report is in use.
    linhas_ = std::make_unique<DataSetRowSource>(*Q_Inconsistencia);
    r->source = linhas_.get();

    // Columns of the header and of the detail: left edge and width in mm.
    struct Coluna {
        const char *titulo, *campo;
        double esquerda, largura;
    };
    // Columns stand 1 mm apart: Empresa ends at 14 and Espécie starts at 15. The last one ends at
    // 109 + 88 = 197, just inside the 197.3 mm that A4's 210 mm leaves between side margins of
    // 6.35.
    static const Coluna colunas[] = {
        {"Empresa", "CODIGO_EMPRESA", 0, 14}, {"Espécie", "ESPECIE", 15, 18}, {"Data", "DATA", 34, 18},
        {"Chave", "CHAVE", 53, 30},           {"Documento", "DOCUMENTO", 84, 24}, {"Descrição", "DESCRICAO_ERRO", 109, 88},
    };

    ReportBand *cabecalho = r->addBand(ReportBandType::PageHeader, 26, QStringLiteral("Cabecalho"));
    ReportLabel *titulo = cabecalho->addLabel(QStringLiteral("Relação Inconsistências Contabilização"), 0, 0, 197, 6);
    titulo->alignment = ReportAlignment::Center;
    titulo->font = reportFont(QStringLiteral("Arial"), 12, true);
    cabecalho->addLabel(QStringLiteral("Empresa:"), 0, 8, 16, 5);
    // Left blank here; RelatorioBeforePrint fills it and the period label through the kept
    // pointers.
    LabelEmpresa_ = cabecalho->addLabel(QString(), 17, 8, 120, 5);
    cabecalho->addLabel(QStringLiteral("Período:"), 0, 13, 16, 5);
    LabelPeriodo_ = cabecalho->addLabel(QString(), 17, 13, 120, 5);
    ReportBand *detalhe = r->addBand(ReportBandType::Detail, 5, QStringLiteral("Detalhe"));
    // Heading and field take their left edge and width from the same entry, so they stay aligned
    // when a column is moved or resized.
    for (const Coluna &c : colunas) {
        ReportLabel *l = cabecalho->addLabel(QString::fromUtf8(c.titulo), c.esquerda, 20, c.largura, 5);
        l->font = reportFont(QStringLiteral("Arial"), 8, true);
        ReportField *f = detalhe->addField(QString::fromUtf8(c.campo), c.esquerda, 0, c.largura, 5);
        if (QLatin1String(c.campo) == QLatin1String("DATA"))
            f->displayFormat = QStringLiteral("dd/mm/yyyy");
        if (QLatin1String(c.campo) == QLatin1String("DESCRICAO_ERRO")) {
            f->wordWrap = true; // the full description, on as many lines as it needs
            f->autoStretch = true;
        }
    }

    ReportBand *rodape = r->addBand(ReportBandType::PageFooter, 6, QStringLiteral("Rodape"));
    QString linhaRodape;
    try {
        linhaRodape = ConfiguracaoImplantacao(QStringLiteral("VALTRINO_RODAPE_RELATORIO"));
    } catch (const std::exception &) {
        // No footer line configured: the footer shows the issue date and page only.
    }
    // The footer shares the same 197 mm: the line ends at 110, the issue date runs from 120 to 165
    // and the page number from 170 to 197.
    rodape->addLabel(linhaRodape, 0, 1, 110, 4);
    auto *emissao = rodape->add<ReportSystemData>();
    emissao->kind = ReportSystemData::Kind::Date;
    emissao->prefix = QStringLiteral("Emissão: ");
    emissao->setGeometry(120, 1, 45, 4);
    auto *pagina = rodape->add<ReportSystemData>();
    pagina->kind = ReportSystemData::Kind::PageNumber;
    pagina->prefix = QStringLiteral("Pag.: ");
    pagina->setGeometry(170, 1, 27, 4);
    pagina->alignment = ReportAlignment::Right;

    // The callback captures the window, which therefore has to exist whenever the report is
    // printed.
    r->beforePrint = [this](Report &rel) { RelatorioBeforePrint(rel); };
    return r;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(Report &)
{
    LabelEmpresa_->caption = sEmpresaContabil;
    LabelPeriodo_->caption = sPeriodoContabil;
}
