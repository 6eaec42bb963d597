/*
 * Lets the user choose a document model, fill in its parameters and preview or print the result.
 * Leaving the code field checks access and builds the panel's controls from the model's parameter
 * rows; producing the model creates its queries, binds the panel's values to them by name, and
 * then follows one of two paths. Type "R" fills a Report from the stored template; other types
 * write the template to a private file, merge one copy per row and open the copies or print them
 * as PDF. Both paths share Q_Reports, consultas_ and the panel, and the queries are released when
 * the output ends.
 */
#include "fiscaldocs/modelos/U_ImprimeDocumento.h"

#include "foundation/reports/LibreOffice.h"
#include "fiscaldocs/modelos/MesclaDocumento.h"
#include "fiscaldocs/modelos/ModeloDocumentoSQL.h"
#include "fiscaldocs/modelos/RegrasModeloDocumento.h"

#include "foundation/U_KAVRO.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/reports/U_Preview.h"

#include "platform/db/Field.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/types/DateTime.h"
#include "platform/types/EditMask.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

TF_ImprimeDocumento *F_ImprimeDocumento = nullptr;

namespace {

const QString Advertencia = QStringLiteral(".:: Advertência ::.");
const QString Aviso = QStringLiteral(".:: Aviso ::.");
const QString ProcessoConcluido = QStringLiteral("Processo Concluído!");
const QString NenhumSoftware = QStringLiteral("Não existe nenhum Software necessário para visualizar o documento!\r"
                                              "Verifique a instalação do Microsoft Office ou OpenOffice");
const QString ModeloInacessivel =
    QStringLiteral("Não foi possível acessar o modelo do OpenOffice.\nVerifique se existe layout do modelo "
                   "cadastrado ou se o mesmo não está sendo visualizado!");

// The model code of a text: a whole number, 0 when it is none.
double codigoDoTexto(const QString &texto)
{
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    return ok ? valor : 0;
}

void ligaModelo(Query &q, double modelo)
{
    q.ParamByName(QStringLiteral("ID_MODELO_DOCUMENTO")).SetAsFloat(modelo);
}

// A parameter left without a value goes as null, as an unset parameter did.
void anulaSemValor(Query &q)
{
    for (int i = 0; i < q.ParamCount(); ++i) {
        Param &p = q.Params(i);
        if (p.Bound())
            continue;
        // The order counts: a parameter of unknown kind is first given a text and only then
        // cleared, so what remains is a null and not an empty text.
        if (p.DataType() == ParamType::Unknown)
            p.SetAsString(QString());
        p.Clear();
    }
}

// The default value of a model's parameter, in the kind its type asks.
void valorPadrao(Param &p, TipoParametroConsulta tipo, const Field &valor)
{
    if (valor.IsNull()) {
        p.Clear();
        return;
    }
    const QString texto = valor.AsString();
    switch (tipo) {
    case TipoParametroConsulta::Numero:
        p.SetAsFloat(StrToFloat(texto));
        break;
    case TipoParametroConsulta::DataHora:
        p.SetAsDateTime(StrToDateTime(texto));
        break;
    case TipoParametroConsulta::Texto:
    case TipoParametroConsulta::Inalterado:
        p.SetAsString(texto);
        break;
    }
}

// The kind set here is looked at again in AtribuiParametros, which passes a date editor's value as
// a date only to a DateTime parameter.
void declaraTipo(Param &p, TipoParametroConsulta tipo)
{
    switch (tipo) {
    case TipoParametroConsulta::Texto:
        p.SetDataType(ParamType::String);
        break;
    case TipoParametroConsulta::Numero:
        p.SetDataType(ParamType::Float);
        break;
    case TipoParametroConsulta::DataHora:
        p.SetDataType(ParamType::DateTime);
        break;
    case TipoParametroConsulta::Inalterado:
        break;
    }
}

// A binary Word document (the compound-file header) rather than a zip package.
bool documentoBinario(const QByteArray &conteudo)
{
    return conteudo.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"));
}

// The name under which a server column is used in a statement.
QString identificadorEntreAspas(const QString &nome)
{
    return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void espera(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

} // namespace

// The date editor ------------------------------------------------------------------------------------

EdicaoDataParametro::EdicaoDataParametro(QWidget *parent, const QString &name) : Edit(parent, name)
{
    SetEditMask(QString::fromLatin1(DBDateEdit::MascaraData));
    SetDate(DateTime::today());
}

// Text that is not a complete date gives a default DateTime instead of an exception, so callers
// need no try around it.
DateTime EdicaoDataParametro::Date() const
{
    DateTime data;
    return TryStrToDate(Text(), data) ? data : DateTime();
}

void EdicaoDataParametro::SetDate(DateTime data)
{
    SetText(FormatDateTime(QStringLiteral("dd/mm/yyyy"), data));
}

// The window -----------------------------------------------------------------------------------------

TF_ImprimeDocumento::TF_ImprimeDocumento(QWidget *Owner) : TF_Print_Form(Owner, 5)
{
    setObjectName(QStringLiteral("F_ImprimeDocumento"));
    SetCaption(QStringLiteral("Impressão de Documentos"));
    siLang_F_Print_Form5->AddCaption(objectName(), QStringLiteral("Impressão de Documentos"),
                                     QStringLiteral("Impresión de Documentos"), QStringLiteral("Document Printing"));
    siLang_F_Print_Form5->Apply();

    auto *coluna = new QVBoxLayout(Client());
    auto *linha = new QHBoxLayout;
    coluna->addLayout(linha);
    Label1 = new Label(Client(), QStringLiteral("Label1"), QStringLiteral("Documento"));
    edtDocumento = new Edit(Client(), QStringLiteral("edtDocumento"));
    edtDocumento->setFixedWidth(56);
    btnDocumento = new SpeedButton(Client(), QStringLiteral("btnDocumento"), QString());
    btnDocumento->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnDocumento->setFocusPolicy(Qt::NoFocus);
    lblDocumento = new Label(Client(), QStringLiteral("lblDocumento"), QStringLiteral("<Nenhum>"));
    lblDocumento->setTextFormat(Qt::PlainText);
    lblDocumento->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, edtDocumento, btnDocumento, lblDocumento})
        linha->addWidget(w);
    linha->addStretch();
    coluna->addStretch();

    gbParametros = new QGroupBox(QStringLiteral("Parâmetros"), Client());
    gbParametros->setObjectName(QStringLiteral("gbParametros"));
    gbParametros->setStyleSheet(QStringLiteral("QGroupBox#gbParametros { font-weight: bold; }"));
    // The box takes the focus by Tab only to pass it on: the event filter sees FocusIn and
    // gbParametrosEnter moves to the next control.
    gbParametros->setFocusPolicy(Qt::TabFocus);
    gbParametros->setFixedHeight(AlturaGrupoVazio);
    gbParametros->installEventFilter(this);
    coluna->addWidget(gbParametros);

    qryParametros = new Query(QStringLiteral("Data_Base"), this);
    qryParametros->setObjectName(QStringLiteral("qryParametros"));
    qryParametros->SQL.SetText(QString::fromUtf8(ModeloDocumentoSQL::ParametrosVisiveis));
    Q_Reports = new Query(QStringLiteral("Data_Base"), this);
    Q_Reports->setObjectName(QStringLiteral("Q_Reports"));
    Q_Reports->SQL.SetText(QString::fromUtf8(ModeloDocumentoSQL::Modelo));

    btnDocumento->OnClick = [this](QObject *s) { btnDocumentoClick(s); };
    edtDocumento->OnEnter = [this](QObject *s) { edtDocumentoEnter(s); };
    edtDocumento->OnExit = [this](QObject *s) { edtDocumentoExit(s); };
    // textEdited fires for the user's typing and not for SetText. Code that sets the text must
    // therefore call edtDocumentoExit itself, as btnDocumentoClick and AbreModelo do.
    connect(edtDocumento, &QLineEdit::textEdited, this, [this] { edtDocumentoChange(edtDocumento); });
    edtDocumento->installEventFilter(this);
    resize(420, AlturaJanelaVazia);
}

TF_ImprimeDocumento::~TF_ImprimeDocumento()
{
    consultas_.clear();
    FechaOffice();
}

void TF_ImprimeDocumento::FormCreate(QObject *Sender)
{
    TF_Print_Form::FormCreate(Sender);
    DiretorioTemp = RetornaDiretorioPrivado();
}

void TF_ImprimeDocumento::FormClose(QObject *Sender, CloseAction &Action)
{
    LiberaConsultas(CodigoDigitado());
    FechaOffice();
    TF_Print_Form::FormClose(Sender, Action);
}

bool TF_ImprimeDocumento::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gbParametros && event->type() == QEvent::FocusIn) {
        gbParametrosEnter(gbParametros);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return TF_Print_Form::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent *>(event)->key();
    // The model is loaded before the key moves the focus, so the panel's controls already exist
    // when the next control is looked for. False lets the key go on; the exit handler that may
    // follow finds the same text and returns at once.
    if (watched == edtDocumento && (tecla == Qt::Key_Tab || tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
        edtDocumentoExit(edtDocumento);
        return false;
    }
    // F3 in a parameter presses its own search button.
    if (tecla == Qt::Key_F3 && watched->parent() == gbParametros) {
        if (auto *botao = gbParametros->findChild<SpeedButton *>(QStringLiteral("psq") + watched->objectName(),
                                                                  Qt::FindDirectChildrenOnly)) {
            botao->Click();
            return true;
        }
    }
    return TF_Print_Form::eventFilter(watched, event);
}

double TF_ImprimeDocumento::CodigoDigitado() const
{
    return codigoDoTexto(edtDocumento->Text());
}

double TF_ImprimeDocumento::CodigoAntigo() const
{
    return codigoDoTexto(AntigoDocumento);
}

// Choosing a model -----------------------------------------------------------------------------------

void TF_ImprimeDocumento::btnDocumentoClick(QObject *)
{
    edtDocumento->setFocus();
    const Variant codigo =
        TF_PesquisaGlobal5->Open(QString::fromUtf8(ModeloDocumentoSQL::ModelosPermitidos), 1, 1, 2, pgWordSearch);
    if (codigo.isNull())
        return;
    edtDocumento->SetText(codigo.toString());
    edtDocumentoExit(edtDocumento);
}

void TF_ImprimeDocumento::edtDocumentoEnter(QObject *)
{
    NovoDocumento.clear();
}

void TF_ImprimeDocumento::edtDocumentoChange(QObject *)
{
    NovoDocumento = edtDocumento->Text();
}

void TF_ImprimeDocumento::edtDocumentoExit(QObject *)
{
    NovoDocumento = edtDocumento->Text();
    if (NovoDocumento == AntigoDocumento)
        return;
    // The queries, the report and the soffice session belong to the previous model, so they go
    // before the panel is rebuilt for the new one.
    LiberaConsultas(CodigoAntigo());
    FechaOffice();
    // Recorded before the code is checked, so a wrong code is reported once and not again by the
    // next exit event with the same text.
    AntigoDocumento = NovoDocumento;
    LimpaParametros();
    const QString codigo = NovoDocumento.trimmed();
    if (codigo.isEmpty())
        return;
    bool numero = false;
    const double modelo = codigo.toDouble(&numero);
    QString descricao;
    if (numero) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(QString::fromUtf8(ModeloDocumentoSQL::DescricaoPermitida));
        ligaModelo(q, modelo);
        q.Open();
        if (!q.IsEmpty())
            descricao = q.Fields(0).AsString();
        // From here numero means that a permitted model was found. Text that is no number, an
        // unknown code and a model the user may not use thus all end in the same message.
        numero = !q.IsEmpty();
    }
    if (!numero) {
        lblDocumento->SetCaption(QStringLiteral("<Nenhum>"));
        Dialogs::MessageDlg(QStringLiteral("Atenção! Documento não localizado. Por favor verifique."), MsgDlgType::Warning,
                            mbOK);
        // Abort also stops a caller such as ProduzSemTela, which would otherwise go on to produce
        // a model that was not opened.
        throw Abort();
    }
    lblDocumento->SetCaption(descricao);
    CriaParametros(modelo);
}

void TF_ImprimeDocumento::gbParametrosEnter(QObject *)
{
    if (focusWidget() == gbParametros)
        SelectNextControl(this, gbParametros);
}

// The panel ------------------------------------------------------------------------------------------

void TF_ImprimeDocumento::CriaParametros(double Modelo)
{
    qryParametros->Close();
    ligaModelo(*qryParametros, Modelo);
    qryParametros->Open();
    if (qryParametros->IsEmpty())
        return;
    struct Linha {
        QString label, valorPadrao;
        int ordem = 0;
    };
    // Two vectors filled in step: parametros holds what the layout needs and linhas the rest of
    // the row. CalculaPainel returns one position per parameter in the same order, so the index i
    // joins the three.
    std::vector<ParametroPainel> parametros;
    std::vector<Linha> linhas;
    for (qryParametros->First(); !qryParametros->Eof(); qryParametros->Next()) {
        const auto campo = [this](const char *nome) -> Field & {
            return qryParametros->FieldByName(QString::fromLatin1(nome));
        };
        parametros.push_back({campo("NOME").AsString(), campo("TIPO").AsString(), campo("TAMANHO").AsInteger(),
                              campo("PESQUISA_DESCRICAO").AsInteger() == 1});
        linhas.push_back({campo("LABEL").AsString(), campo("VALOR_DEFAULT").AsString(), campo("ORDEM").AsInteger()});
    }
    QScreen *tela = screen();
    const GeometriaPainel g = CalculaPainel(parametros, tela ? tela->geometry().height() : 768);
    const QFont fonteNormal = font();
    for (std::size_t i = 0; i < g.parametros.size(); ++i) {
        const PosicaoParametro &pos = g.parametros[i];
        const Linha &linha = linhas[i];
        // ORDEM is kept on the widget because PreencheClausulasIn reads it as the key of a list's
        // IN values. The explicit show is needed since Qt leaves a child hidden when it is added
        // to a parent already on screen.
        const auto coloca = [&](QWidget *w, const QRect &r) {
            w->setFont(fonteNormal);
            w->setGeometry(r);
            w->setProperty("ORDEM", linha.ordem);
            w->show();
        };
        auto *rotulo = new Label(gbParametros, QStringLiteral("lbl") + pos.nome, linha.label);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        coloca(rotulo, pos.rotulo);
        // Stays null for a type without an input; such a row shows its caption and, if it has a
        // search, the button and the description.
        QWidget *entrada = nullptr;
        switch (pos.controle) {
        case ControleParametro::Texto: {
            auto *e = new Edit(gbParametros, pos.nome);
            e->SetText(linha.valorPadrao);
            entrada = e;
            break;
        }
        case ControleParametro::Data:
            entrada = new EdicaoDataParametro(gbParametros, pos.nome);
            break;
        case ControleParametro::Lista: {
            auto *m = new Memo(gbParametros, pos.nome);
            m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            m->setToolTip(QStringLiteral("Pressione Ctrl+ENTER para adicionar itens"));
            entrada = m;
            break;
        }
        case ControleParametro::Nenhum:
            break;
        }
        if (entrada) {
            coloca(entrada, pos.entrada);
            entrada->installEventFilter(this);
        }
        if (pos.botao.isNull())
            continue;
        auto *botao = new SpeedButton(gbParametros, QStringLiteral("psq") + pos.nome, QString());
        botao->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        botao->setAutoRaise(true);
        botao->setFocusPolicy(Qt::NoFocus);
        coloca(botao, pos.botao);
        if (pos.controle == ControleParametro::Lista) {
            botao->OnClick = [this](QObject *s) { PesquisaListaClick(s); };
            continue;
        }
        botao->OnClick = [this](QObject *s) { PesquisaParametroClick(s); };
        auto *descricao = new Label(gbParametros, QStringLiteral("lblPsq") + pos.nome, QString());
        descricao->setTextFormat(Qt::PlainText);
        // The layout gives only the top-left corner of the description, with a size of 0 by 0, so
        // the size is set here.
        coloca(descricao, QRect(pos.descricao.topLeft(), QSize(300, 17)));
        descricao->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
        // A date editor is also an Edit, hence the second test: its text is not looked up on exit,
        // and its description label stays empty.
        if (auto *e = dynamic_cast<Edit *>(entrada); e && !dynamic_cast<EdicaoDataParametro *>(entrada))
            e->OnExit = [this](QObject *s) { ParametroExit(s); };
    }
    gbParametros->setFixedHeight(g.alturaGrupo);
    resize(width(), g.alturaJanela);
}

// Taking each widget out of the box at once matters because the next model may use the same names,
// and the look-ups by name would still find the old controls. The deletion itself waits for the
// event loop, so a widget whose handler is still running is not destroyed under it.
void TF_ImprimeDocumento::LimpaParametros()
{
    const QList<QWidget *> controles = gbParametros->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *w : controles) {
        w->hide();
        w->setParent(nullptr);
        w->deleteLater();
    }
    gbParametros->setFixedHeight(AlturaGrupoVazio);
    resize(width(), AlturaJanelaVazia);
}

// Query parameters are matched to inputs here, ignoring case, so :cliente finds the control
// CLIENTE. Captions, descriptions and buttons are passed over. Null means that the panel has no
// such input; the dynamic_casts of the callers then give null too, and the parameter is left for
// anulaSemValor.
QWidget *TF_ImprimeDocumento::ControlePainel(const QString &Nome) const
{
    for (QWidget *w : gbParametros->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName().compare(Nome, Qt::CaseInsensitive) == 0 &&
            (dynamic_cast<Edit *>(w) || dynamic_cast<Memo *>(w)))
            return w;
    return nullptr;
}

void TF_ImprimeDocumento::PreencheControle(QWidget *Controle, const Param &Valor)
{
    // The date editor must be tested before Edit, its base class, or it would be filled as plain
    // text. The memo takes "\n" line ends; AtribuiParametros joins the lines with "\r\n" again.
    if (auto *d = dynamic_cast<EdicaoDataParametro *>(Controle))
        d->SetDate(Valor.AsDateTime());
    else if (auto *e = dynamic_cast<Edit *>(Controle))
        e->SetText(Valor.AsString());
    else if (auto *m = dynamic_cast<Memo *>(Controle))
        m->SetText(QString(Valor.AsString()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// An empty text means that the parameter has no search command, and the callers then do nothing
// more.
QString TF_ImprimeDocumento::RetornaSqlPesquisa(double Modelo, const QString &Parametro)
{
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(ModeloDocumentoSQL::SqlPesquisa));
    q.ParamByName(QStringLiteral("NOME")).SetAsString(Parametro);
    ligaModelo(q, Modelo);
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString();
}

void TF_ImprimeDocumento::PesquisaParametroClick(QObject *Sender)
{
    // The button is named "psq" plus the parameter, so dropping three characters gives the name:
    // psqCLIENTE gives CLIENTE.
    const QString nome = Sender->objectName().mid(3);
    QWidget *controle = ControlePainel(nome);
    const QString sql = RetornaSqlPesquisa(CodigoDigitado(), nome);
    if (sql.isEmpty())
        return;
    const Variant valor = TF_PesquisaGlobal5->Open(sql, 1, 1, 2, pgWordSearch);
    auto *texto = dynamic_cast<Edit *>(controle);
    // The chosen value goes only into a plain text box. Setting the text does not run the exit
    // handler, so ParametroExit is called to refresh the description beside it.
    if (!valor.isNull() && texto && !dynamic_cast<EdicaoDataParametro *>(controle)) {
        texto->SetText(valor.toString());
        ParametroExit(texto);
    }
    if (controle)
        controle->setFocus();
}

void TF_ImprimeDocumento::ParametroExit(QObject *Sender)
{
    auto *texto = dynamic_cast<Edit *>(Sender);
    if (!texto)
        return;
    auto *descricao = gbParametros->findChild<Label *>(QStringLiteral("lblPsq") + texto->objectName(),
                                                        Qt::FindDirectChildrenOnly);
    if (!descricao)
        return;
    // An emptied field clears its description without asking the database.
    if (texto->Text().isEmpty()) {
        descricao->SetCaption(QString());
        return;
    }
    const QString sql = RetornaSqlPesquisa(CodigoDigitado(), texto->objectName());
    if (sql.isEmpty())
        return;
    // The first column's name as the server gives it; the typed text is
    // compared with that column's text as a bound value.
    Query colunas(QStringLiteral("Data_Base"));
    // LIMIT 0 brings the column names without rows. The line breaks around the command keep a
    // trailing "--" comment in it from swallowing the closing parenthesis.
    colunas.SQL.SetText(QStringLiteral("SELECT * FROM (\n%1\n) PESQUISA LIMIT 0").arg(sql));
    colunas.Open();
    const QString primeira = NomeColunaServidor(colunas.Fields(0));
    Query q(QStringLiteral("Data_Base"));
    // Both texts go in through a single arg call, because a second call would also replace a "%1"
    // or "%2" that occurs inside the model's command.
    q.SQL.SetText(QStringLiteral("SELECT * FROM (\n%1\n) PESQUISA WHERE CAST(%2 AS varchar) = :VALOR_PESQUISA")
                      .arg(sql, identificadorEntreAspas(primeira)));
    q.ParamByName(QStringLiteral("VALOR_PESQUISA")).SetAsString(texto->Text());
    q.Open();
    // The second column is the description; with no matching row, or a command of one column, the
    // label is emptied so that no earlier description stays beside the new code.
    descricao->SetCaption(!q.IsEmpty() && q.FieldCount() > 1 ? q.Fields(1).AsString() : QString());
}

void TF_ImprimeDocumento::PesquisaListaClick(QObject *Sender)
{
    const QString nome = Sender->objectName().mid(3);
    auto *lista = dynamic_cast<Memo *>(ControlePainel(nome));
    const QString sql = RetornaSqlPesquisa(CodigoDigitado(), nome);
    if (sql.isEmpty())
        return;
    // Runs before the search so that a command that reads the IN values meets the lines now in the
    // lists.
    PreencheClausulasIn();
    // The panel's inputs named like the command's parameters give their values.
    const Variant valor = PesquisaSQL(sql, 1, true, [this](Query &q) {
        for (int i = 0; i < q.ParamCount(); ++i) {
            Param &p = q.Params(i);
            QWidget *w = ControlePainel(p.Name());
            // The date editor is tried before Edit, its base class. A memo gives only its first
            // line, or an empty text when it has none, and parameters that match no input become
            // null at the end.
            if (auto *d = dynamic_cast<EdicaoDataParametro *>(w))
                p.SetAsDate(d->Date());
            else if (auto *e = dynamic_cast<Edit *>(w))
                p.SetAsString(e->Text());
            else if (auto *m = dynamic_cast<Memo *>(w))
                p.SetAsString(m->Lines().value(0));
        }
        anulaSemValor(q);
    });
    if (!lista)
        return;
    // The value is added as a new line, so repeated searches build up the list.
    if (!valor.isNull())
        lista->appendPlainText(valor.toString());
    lista->setFocus();
}

void TF_ImprimeDocumento::PreencheClausulasIn()
{
    for (QWidget *w : gbParametros->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        auto *lista = dynamic_cast<Memo *>(w);
        if (!lista)
            continue;
        const int chave = lista->property("ORDEM").toInt();
        // Clearing the key first keeps lines deleted from the list from surviving from an earlier
        // run. Lists of the same ORDEM share one key, so the one visited later replaces the values
        // of the one before; an emptied list leaves its key without values.
        ExcluiClausulaIn(chave);
        for (const QString &linha : lista->Lines())
            InsereClausulaIn(chave, Variant(linha));
    }
}

// The datasets ---------------------------------------------------------------------------------------

void TF_ImprimeDocumento::CriaConsultas(const QString &Tipo, double Modelo)
{
    Query dados(QStringLiteral("Data_Base"));
    dados.SQL.SetText(QString::fromUtf8(ModeloDocumentoSQL::ConsultasDados));
    ligaModelo(dados, Modelo);
    dados.Open();
    Query parametros(QStringLiteral("Data_Base"));
    parametros.SQL.SetText(QString::fromUtf8(ModeloDocumentoSQL::ParametrosModelo));
    ligaModelo(parametros, Modelo);
    parametros.Open();
    for (dados.First(); !dados.Eof(); dados.Next()) {
        Consulta_ c;
        c.nome = dados.FieldByName(QStringLiteral("NOME")).AsString();
        c.master = dados.FieldByName(QStringLiteral("NOME_MASTER")).AsString();
        c.id = dados.FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_QUERY")).AsFloat();
        c.dados = std::make_unique<Query>(QStringLiteral("Data_Base"));
        c.dados->setObjectName(QStringLiteral("RBqry_") + c.nome);
        // The model's own statement: one statement, its values only as binds.
        c.dados->SQL.SetText(dados.FieldByName(QStringLiteral("COMANDO_SQL")).AsString());
        for (parametros.First(); !parametros.Eof(); parametros.Next()) {
            try {
                Param *p = c.dados->FindParam(parametros.FieldByName(QStringLiteral("NOME")).AsString());
                if (!p)
                    continue;
                const TipoParametroConsulta tipo = TipoConsultaDoTipo(parametros.FieldByName(QStringLiteral("TIPO")).AsString());
                declaraTipo(*p, tipo);
                // An internal parameter gets its type but no default. With no input of its name on
                // the panel, AtribuiParametros later sends it as null.
                if (parametros.FieldByName(QStringLiteral("PARAMETRO_INTERNO")).AsInteger() == 0)
                    valorPadrao(*p, tipo, parametros.FieldByName(QStringLiteral("VALOR_DEFAULT")));
            } catch (const Exception &) {
                // A row that cannot be applied leaves the parameter as it was.
            }
        }
        // The row source keeps referring to the Query, which is held by pointer, so its address
        // does not change when the entry is moved into the vector.
        if (Tipo == QStringLiteral("R"))
            c.linhas = std::make_unique<DataSetRowSource>(*c.dados);
        consultas_.push_back(std::move(c));
    }
}

void TF_ImprimeDocumento::AtribuiParametros(const QString &, double)
{
    for (Consulta_ &c : consultas_) {
        Query &q = *c.dados;
        // Closed first so that the next Open runs with the values assigned below and not with rows
        // already fetched.
        q.Close();
        for (int i = 0; i < q.ParamCount(); ++i) {
            Param &p = q.Params(i);
            QWidget *w = ControlePainel(p.Name());
            auto *data = dynamic_cast<EdicaoDataParametro *>(w);
            // When the parameter is not DateTime, the date editor falls to the Edit branch and its
            // text is bound. That happens with a TIPO stored as "DATA": ControleDoTipo ignores
            // case and gives a date editor, while TipoConsultaDoTipo knows only "Data" and leaves
            // the kind alone.
            if (data && p.DataType() == ParamType::DateTime)
                p.SetAsDateTime(data->Date());
            else if (auto *e = dynamic_cast<Edit *>(w))
                p.SetAsString(e->Text());
            else if (auto *m = dynamic_cast<Memo *>(w))
                p.SetAsString(m->Lines().join(QStringLiteral("\r\n")));
        }
        anulaSemValor(q);
    }
    PreencheClausulasIn();
}

void TF_ImprimeDocumento::LiberaConsultas(double)
{
    // The report reads the datasets' rows: it goes with them.
    CurrentReport.reset();
    consultas_.clear();
}

Query *TF_ImprimeDocumento::Consulta(const QString &Nome) const
{
    for (const Consulta_ &c : consultas_)
        if (c.nome.compare(Nome, Qt::CaseInsensitive) == 0)
            return c.dados.get();
    return nullptr;
}

// Producing a model ----------------------------------------------------------------------------------

void TF_ImprimeDocumento::B_VisualizaClick(QObject *Sender)
{
    // Both buttons end here, and the sender alone decides between printing and preview;
    // B_ImprimeClick must therefore pass its Sender on unchanged.
    ProduzModelo(Sender, Sender == B_Imprime);
}

void TF_ImprimeDocumento::B_ImprimeClick(QObject *Sender)
{
    B_VisualizaClick(Sender);
}

void TF_ImprimeDocumento::ProduzModelo(QObject *Sender, bool Imprime)
{
    if (edtDocumento->Text().trimmed().isEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Informe um modelo antes !!!"), Advertencia, MsgDlgType::Warning, mbOK);
        return;
    }
    const double modelo = CodigoDigitado();
    QString tipo;
    try {
        Q_Reports->Close(); // read afresh for each output
        LeModelo(modelo);
        tipo = Q_Reports->FieldByName(QStringLiteral("TIPO")).AsString();
    } catch (const Exception &) {
        // Without its row the model cannot be produced either way: stop here.
        Dialogs::MessageBox(QStringLiteral("Problemas ao buscar o modelo. Verifique o cadastro de modelos!"), Advertencia,
                            MsgDlgType::Error, mbOK);
        return;
    }
    // The destructor releases the queries and the report on each way out of the function,
    // including an Abort thrown when the printer choice is cancelled.
    struct Libera {
        TF_ImprimeDocumento *janela;
        double modelo;
        ~Libera() { janela->LiberaConsultas(modelo); }
    } libera{this, modelo};
    if (tipo == QStringLiteral("R"))
        Imprime ? ImprimeRelatorio(modelo) : VisualizaRelatorio(modelo);
    else
        Imprime ? ImprimeDocumentoOffice(Sender, modelo) : VisualizaDocumentoOffice(Sender, modelo);
}

// An open row of the same model is reused, so the preparing methods can call this again at no
// cost. Whoever needs fresh data closes Q_Reports first, as ProduzModelo does.
void TF_ImprimeDocumento::LeModelo(double Modelo)
{
    if (Q_Reports->Active() && !Q_Reports->IsEmpty() &&
        Q_Reports->FieldByName(QStringLiteral("ID_MODELO_DOCUMENTO")).AsFloat() == Modelo)
        return;
    Q_Reports->Close();
    ligaModelo(*Q_Reports, Modelo);
    Q_Reports->Open();
    if (Q_Reports->IsEmpty())
        throw Exception(QStringLiteral("Modelo %1 não encontrado").arg(Modelo));
}

void TF_ImprimeDocumento::AbreModelo(double Modelo)
{
    // Fifteen digits keep a long code whole: 1234567 stays "1234567", where the default of six
    // would give "1.23457e+06", a text that reads back as another number.
    edtDocumento->SetText(QString::number(Modelo, 'g', 15));
    edtDocumentoExit(nullptr);
}

void TF_ImprimeDocumento::VisualizaDocumentoSemTela(double ID, const std::vector<Param> &Params, QObject *Sender)
{
    ProduzSemTela(ID, Params, Sender, false);
}

void TF_ImprimeDocumento::ImprimeDocumentoSemTela(double ID, const std::vector<Param> &Params, QObject *Sender)
{
    ProduzSemTela(ID, Params, Sender, true);
}

void TF_ImprimeDocumento::ProduzSemTela(double ID, const std::vector<Param> &Params, QObject *Sender, bool Imprime)
{
    // Opening the model comes first because it creates the inputs that the values go into. A
    // parameter without an input on the panel is skipped, and when the same code is already open
    // the existing controls are kept.
    AbreModelo(ID);
    for (const Param &p : Params)
        if (QWidget *w = ControlePainel(p.Name()))
            PreencheControle(w, p);
    ProduzModelo(Sender, Imprime);
}

QString TF_ImprimeDocumento::EscolheImpressora()
{
    QString nome = impressora_.isEmpty() ? QPrinterInfo::defaultPrinterName() : impressora_;
    // Cancelling the printer question aborts the whole output, while cancelling the copies
    // question means one copy. Text that is no number converts to 0 and is raised to 1, so "abc"
    // and "0" give one copy and "3" gives three. The printer is remembered as the next suggestion.
    if (!Dialogs::InputQuery(QStringLiteral("Imprimir"), QStringLiteral("Impressora:"), nome))
        throw Abort();
    impressora_ = nome.trimmed();
    QString copias = QStringLiteral("1");
    copias_ = Dialogs::InputQuery(QStringLiteral("Imprimir"), QStringLiteral("Cópias:"), copias) ? std::max(1, copias.trimmed().toInt()) : 1;
    return impressora_;
}

// Report output --------------------------------------------------------------------------------------

void TF_ImprimeDocumento::NovoRelatorio()
{
    CurrentReport = std::make_unique<Report>();
}

// The order is fixed: LiberaConsultas also drops the current report, so the new one is made after
// it; the queries must exist before the template is read, since it is given pointers to their row
// sources; the panel's values are bound last. consultas_ must not be cleared while the report is
// in use.
void TF_ImprimeDocumento::PreparaRelatorio(double Modelo)
{
    LeModelo(Modelo);
    LiberaConsultas(Modelo);
    NovoRelatorio();
    CriaConsultas(QStringLiteral("R"), Modelo);
    CurrentReport->title = Q_Reports->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    ReportDatasets fontes;
    for (Consulta_ &c : consultas_)
        fontes[c.nome] = c.linhas.get();
    readReportTemplate(*CurrentReport, Q_Reports->FieldByName(QStringLiteral("MODELO")).AsBytes(), fontes);
    AtribuiParametros(QStringLiteral("R"), Modelo);
}

void TF_ImprimeDocumento::VisualizaRelatorio(double Modelo)
{
    PreparaRelatorio(Modelo);
    TF_Preview::Mostra(this, CurrentReport.get());
}

void TF_ImprimeDocumento::ImprimeRelatorio(double Modelo)
{
    // The printer is asked for before the report is prepared, so a cancelled dialog leaves no work
    // done.
    ImprimeRelatorio(Modelo, EscolheImpressora());
}

void TF_ImprimeDocumento::ImprimeRelatorio(double Modelo, const QString &Impressora)
{
    PreparaRelatorio(Modelo);
    CurrentReport->print(Impressora, copias_);
}

// Word-processor output ------------------------------------------------------------------------------

QString TF_ImprimeDocumento::VerificaSoftware()
{
    return LibreOfficeHeadless::Programa().isEmpty() ? QStringLiteral("NENHUM") : QStringLiteral("LIBREOFFICE");
}

void TF_ImprimeDocumento::VisualizaDocumentoOffice(QObject *Sender, double Modelo)
{
    if (VerificaSoftware() == QStringLiteral("NENHUM")) {
        Dialogs::MessageBox(NenhumSoftware, Advertencia, MsgDlgType::Error, mbOK);
        return;
    }
    for (const QString &documento : PreparaDocumento(Sender, Modelo))
        AbreArquivo(documento, this);
    Dialogs::MessageBox(ProcessoConcluido, Aviso, MsgDlgType::Information, mbOK);
}

void TF_ImprimeDocumento::ImprimeDocumentoOffice(QObject *Sender, double Modelo)
{
    if (VerificaSoftware() == QStringLiteral("NENHUM")) {
        Dialogs::MessageBox(NenhumSoftware, Advertencia, MsgDlgType::Error, mbOK);
        return;
    }
    // Ends the soffice session however the function is left: after printing, with no documents, on
    // a cancelled dialog or by an exception.
    struct Fecha {
        TF_ImprimeDocumento *janela;
        ~Fecha() { janela->FechaOffice(); }
    } fecha{this};
    const QStringList documentos = PreparaDocumento(Sender, Modelo);
    if (documentos.isEmpty())
        return;
    QString impressora;
    try {
        impressora = EscolheImpressora();
    } catch (const Abort &) {
        return; // the print dialog was cancelled
    }
    if (ImprimeDocumentos(documentos, impressora))
        Dialogs::MessageBox(ProcessoConcluido, Aviso, MsgDlgType::Information, mbOK);
}

bool TF_ImprimeDocumento::ImprimeDocumentos(const QStringList &Copias, const QString &Impressora)
{
    if (Copias.isEmpty() || !office_)
        return false;
    try {
        // All the copies are converted before the first is printed, so a conversion that fails
        // sends nothing to the printer.
        const QStringList pdfs = office_->Converte(Copias, QStringLiteral("pdf"));
        for (const QString &pdf : pdfs) {
            if (!ImprimeArquivo(pdf, Impressora, copias_))
                throw Exception(MensagemFalhaImpressao(pdf, Impressora));
            // Waits at least once after each copy, giving the job time to appear in the queue, and
            // then until the queue is empty, so the next copy is not sent before the earlier one
            // has left it. A queue that cannot be read counts as 0 and ends the wait.
            do
                espera(EsperaImpressaoMs);
            while (TrabalhosPendentesImpressora(Impressora) > 0);
        }
        return true;
    } catch (const Abort &) {
        throw;
    } catch (const Exception &e) {
        // The clerk reads why the printing stopped, and no "Processo Concluído!".
        Dialogs::MessageBox(e.message(), Advertencia, MsgDlgType::Error, mbOK);
        return false;
    }
}

QStringList TF_ImprimeDocumento::PreparaDocumento(QObject *, double Modelo)
{
    // Each output asked for from the window starts with a new soffice session;
    // PreparaDocumentoNaSessao by itself goes on using one that exists.
    FechaOffice();
    return PreparaDocumentoNaSessao(Modelo, QString());
}

QStringList TF_ImprimeDocumento::PreparaDocumentoNaSessao(double Modelo, const QString &NomeArquivo)
{
    // Emptied first, so that a failure reported below returns no documents instead of those of the
    // previous output.
    Documentos.clear();
    if (!office_)
        office_ = std::make_unique<LibreOfficeHeadless>();
    try {
        LeModelo(Modelo);
        LiberaConsultas(Modelo);
        CriaConsultas(QStringLiteral("D"), Modelo);
        AtribuiParametros(QStringLiteral("D"), Modelo);
        const QByteArray modelo = Q_Reports->FieldByName(QStringLiteral("MODELO")).AsBytes();
        // A name given by the caller takes precedence over the model's NOME_ARQUIVO.
        const QString nome = NomeArquivo.isEmpty() ? Q_Reports->FieldByName(QStringLiteral("NOME_ARQUIVO")).AsString() : NomeArquivo;
        QString arquivo = GravaArquivoPrivado(nome, modelo);
        // A binary Word template becomes an ODT once; the copies are of the ODT.
        if (documentoBinario(modelo)) {
            try {
                arquivo = office_->Converte({arquivo}, QStringLiteral("odt")).value(0);
            } catch (const Abort &) {
                throw;
            } catch (const Exception &e) {
                // LibreOffice failed or ran past its time: the clerk reads
                // why, and the output stops (no "Processo Concluído!").
                Dialogs::MessageBox(e.message(), Advertencia, MsgDlgType::Error, mbOK);
                throw Abort();
            }
        }
        Documentos = MesclaDocumento(arquivo, Modelo);
    } catch (const Abort &) {
        throw;
    } catch (const Exception &) {
        Dialogs::MessageBox(ModeloInacessivel, Advertencia, MsgDlgType::Warning, mbOK);
    }
    return Documentos;
}

QStringList TF_ImprimeDocumento::MesclaDocumento(const QString &Arquivo, double)
{
    // Only queries without a master produce copies; one that has a master is not merged here. The
    // pointers lead into consultas_, which must not grow or be cleared during the loop.
    std::vector<Consulta_ *> principais;
    for (Consulta_ &c : consultas_)
        if (c.master.isEmpty())
            principais.push_back(&c);
    // Without a top-level query there are no rows to merge, and the template itself is the
    // document, with its placeholders as written.
    if (principais.empty())
        return {Arquivo};
    QFile fonte(Arquivo);
    if (!fonte.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo %1").arg(Arquivo));
    // Read whole before the first copy is written: the last row of the first set takes the
    // template's own file name, so a later read could bring a document that is already merged.
    const QByteArray modelo = fonte.readAll();
    fonte.close();
    QStringList copias;
    int conjunto = 0;
    for (Consulta_ *c : principais) {
        Query &q = *c->dados;
        if (!q.Active())
            q.Open();
        // One name per row, so RecordCount must equal the number of rows the loop walks. With
        // "carta.odt" and two queries, of 2 rows and of 1 row named Itens, the files are
        // "carta.odt0.odt", "carta.odt" and "carta_Itens.odt".
        const QStringList nomes = NomesCopias(ModeloDoConjunto(Arquivo, conjunto++, c->nome), q.RecordCount());
        int i = 0;
        for (q.First(); !q.Eof(); q.Next(), ++i) {
            const QString copia = GravaArquivoPrivado(QFileInfo(nomes.at(i)).fileName(), modelo);
            // Keys are put in upper case because the merge looks names up that way. If two columns
            // have the same name, the later one's value replaces the earlier.
            ValoresLinha valores;
            for (int f = 0; f < q.FieldCount(); ++f)
                valores.insert(q.Fields(f).FieldName().toUpper(), q.Fields(f).AsString());
            MesclaArquivoDocumento(copia, valores);
            copias << copia;
        }
    }
    return copias;
}

// May be called at any time and more than once: without a session it does nothing, and the next
// document output creates a new one.
void TF_ImprimeDocumento::FechaOffice()
{
    if (office_)
        office_->Encerra();
    office_.reset();
}
