#include "foundation/forms/U_Controles.h"
#include "foundation/reports/LibreOffice.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/db/DataSet.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QFormLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

QString classe(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className());
}

bool eh(const QWidget *w, std::initializer_list<const char *> nomes)
{
    for (const char *n : nomes)
        if (w->inherits(n))
            return true;
    return false;
}

QList<QWidget *> filhos(QWidget *w)
{
    return w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

void defineReadOnly(QWidget *w, bool on)
{
    if (auto *c = dynamic_cast<DBCheckBox *>(w))
        c->ReadOnly = on;
    else if (auto *r = dynamic_cast<DBRadioGroup *>(w))
        r->ReadOnly = on;
    else if (auto *cb = dynamic_cast<DBComboBox *>(w))
        cb->ReadOnly = on;
    else if (auto *l = dynamic_cast<DBLookupComboBox *>(w))
        l->ReadOnly = on;
    else
        w->setProperty("readOnly", on);
}

// Controls that are edits in the product's sense (single- and multi-line).
bool ehEdit(const QWidget *w)
{
    return eh(w, {"QLineEdit", "QPlainTextEdit", "QTextEdit"});
}

// A container in the product's sense: a panel, a group, a tab sheet. Qt's
// own controls are made of child widgets too (a memo's viewport and scroll
// bars), which are not controls of the window.
QList<QWidget *> controlesFilhos(QWidget *w)
{
    if (ehEdit(w) || eh(w, {"QAbstractButton", "QComboBox", "QAbstractScrollArea", "QLabel", "RadioGroup", "DBGrid",
                            "QAbstractSpinBox"}))
        return {};
    return filhos(w);
}

} // namespace

void HabilitaControles(QWidget *Container, bool Habilita)
{
    if (!Container)
        return;
    for (QWidget *w : controlesFilhos(Container)) {
        if (!controlesFilhos(w).isEmpty())
            HabilitaControles(w, Habilita);
        // The date and amount edits are edits of their own kind here, not
        // data-aware edits: they are switched off, not made read-only.
        if (eh(w, {"DBDateEdit", "DBCurrencyEdit"}))
            w->setEnabled(Habilita);
        else if (eh(w, {"Edit"}) || eh(w, {"DBEdit"}))
            static_cast<QLineEdit *>(w)->setReadOnly(!Habilita);
        else if (ehEdit(w))
            w->setEnabled(Habilita);
        else if (eh(w, {"QAbstractButton", "RadioGroup", "CheckBox", "DBCheckBox", "DBRadioGroup", "DBDateEdit",
                        "DBLookupComboBox", "DBCurrencyEdit", "DBGrid"}))
            w->setEnabled(Habilita);
    }
}

void HabilitaEdicaoControles(QWidget *Container, bool Habilita)
{
    if (!Container)
        return;
    for (QWidget *w : controlesFilhos(Container)) {
        if (controlesFilhos(w).size() >= 2)
            HabilitaEdicaoControles(w, Habilita);
        else if (ehEdit(w))
            HabilitaEdicaoControle(w, Habilita ? 1 : 0);
        else if (eh(w, {"DBRadioGroup"}))
            defineReadOnly(w, !Habilita);
        else if (eh(w, {"QAbstractButton", "RadioGroup", "CheckBox"}))
            w->setEnabled(Habilita);
        else if (eh(w, {"DBLookupComboBox", "DBComboBox"}))
            HabilitaEdicaoControle(w, Habilita ? 1 : 0);
    }
}

void HabilitaEdicaoControle(QWidget *Controle, int Habilita)
{
    if (!Controle)
        return;
    static const QStringList exatas = {QStringLiteral("Edit"),       QStringLiteral("DBEdit"),
                                       QStringLiteral("Memo"),       QStringLiteral("DBMemo"),
                                       QStringLiteral("DBDateEdit"), QStringLiteral("DBLookupComboBox"),
                                       QStringLiteral("DBCurrencyEdit"), QStringLiteral("DBComboBox")};
    const QString c = classe(Controle);
    if (!exatas.contains(c))
        return;
    const bool memo = c == QLatin1String("Memo") || c == QLatin1String("DBMemo");
    QPalette p = Controle->palette();
    if (Habilita != 0) {
        Controle->setEnabled(true);
        defineReadOnly(Controle, false);
        Controle->setFocusPolicy(Qt::StrongFocus);
        p.setColor(QPalette::Base, Qt::white);
    } else {
        defineReadOnly(Controle, true);
        if (!memo)
            Controle->setFocusPolicy(Qt::ClickFocus); // out of the tab order
        p.setColor(QPalette::Base, Controle->palette().color(QPalette::Window));
    }
    Controle->setPalette(p);
}

void HabilitaEdicaoCampo(QWidget *Controle, bool Habilita)
{
    HabilitaEdicaoControle(Controle, Habilita ? 1 : 0);
}

bool VerificaRegistroAlterado(DataSet *Query)
{
    if (!Query || !Query->Active() || Query->IsEmpty())
        return false;
    const DataSetState estado = Query->State();
    for (int i = 0; i < Query->FieldCount(); ++i) {
        const Field &f = Query->Fields(i);
        if (estado == DataSetState::Edit) {
            if (f.Value().toString() != f.OldValue().toString())
                return true;
        } else if (estado == DataSetState::Insert) {
            // What the new record's handlers set is its defaults, not a change.
            if (f.Value().toString() != f.InitialValue().toString())
                return true;
        }
    }
    return false;
}

namespace {

// A caption as the clerk reads it: without accelerator marks, blanks or a closing colon.
QString textoLimpo(QString texto)
{
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
    texto = texto.simplified();
    while (texto.endsWith(u':'))
        texto.chop(1);
    return texto.trimmed();
}

// The text a control carries itself: a check box's caption, a radio group's title.
QString textoProprio(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return textoLimpo(b->text());
    if (qobject_cast<RadioGroup *>(w))
        if (auto *t = w->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            return textoLimpo(t->text());
    return {};
}

// Inside a row of several widgets, the text of the label or radio button
// closest before `w`; `descricao` tells that another data control came
// before it with nothing naming `w` in between.
QString textoAntes(QWidget *Linha, QWidget *w, bool &descricao)
{
    descricao = false;
    QString texto;
    QLayout *l = Linha->layout();
    for (int i = 0; l && i < l->count(); ++i) {
        QWidget *item = l->itemAt(i)->widget();
        if (!item)
            continue;
        if (item == w || item->isAncestorOf(w))
            return texto;
        if (dynamic_cast<DataControl *>(item)) {
            descricao = texto.isEmpty();
        } else if (qobject_cast<QRadioButton *>(item)) {
            texto = textoLimpo(static_cast<QRadioButton *>(item)->text());
            descricao = false;
        } else if (auto *rotulo = qobject_cast<QLabel *>(item)) {
            texto = textoLimpo(rotulo->text());
            descricao = false;
        }
    }
    return texto;
}

// The titles of the frames and pages around `w`, nearest first; `moldura`
// tells that the nearest is a frame's (not a page's).
QStringList titulosEmVolta(QWidget *w, const QWidget *Janela, bool &moldura)
{
    QStringList titulos;
    moldura = false;
    for (QWidget *n = w->parentWidget(); n && n != Janela; n = n->parentWidget()) {
        QString titulo;
        const bool caixa = qobject_cast<QGroupBox *>(n);
        if (caixa)
            titulo = textoLimpo(static_cast<QGroupBox *>(n)->title());
        else if (auto *abas = qobject_cast<QTabWidget *>(n->parentWidget() ? n->parentWidget()->parentWidget() : nullptr))
            if (const int i = abas->indexOf(n); i >= 0)
                titulo = textoLimpo(abas->tabText(i));
        if (titulo.isEmpty())
            continue;
        if (titulos.isEmpty())
            moldura = caixa;
        titulos << titulo;
    }
    return titulos;
}

// A form row's caption; a row without one continues the row above it (the
// second line of "Período de Consulta do Histórico").
QString rotuloDaLinha(const QLabel *Rotulo)
{
    QString texto = textoLimpo(Rotulo->text());
    auto *form = Rotulo->parentWidget() ? qobject_cast<QFormLayout *>(Rotulo->parentWidget()->layout()) : nullptr;
    int linha = -1;
    QFormLayout::ItemRole papel;
    if (form)
        form->getWidgetPosition(const_cast<QLabel *>(Rotulo), &linha, &papel);
    for (int i = linha - 1; texto.isEmpty() && i >= 0; --i) {
        QLayoutItem *acima = form->itemAt(i, QFormLayout::LabelRole);
        if (!acima || !qobject_cast<QLabel *>(acima->widget()))
            break;
        texto = textoLimpo(static_cast<QLabel *>(acima->widget())->text());
    }
    return texto;
}

} // namespace

QHash<QString, QString> LegendasDosControles(const QWidget *Janela)
{
    QHash<const QWidget *, QString> rotulos;
    for (const QLabel *l : Janela->findChildren<QLabel *>())
        if (l->buddy())
            rotulos.insert(l->buddy(), rotuloDaLinha(l));

    struct Legenda {
        QString coluna;
        const QWidget *linha; // the form row it sits in (null: none)
        QStringList partes;  // row, the text before the control, its own text
        QStringList titulos; // frames and pages around it, nearest first
        int nivel = 0;       // how many of them the caption takes
        QString texto() const
        {
            QStringList t = titulos.mid(0, nivel);
            std::reverse(t.begin(), t.end());
            return (t + partes).join(QStringLiteral(" - "));
        }
    };
    QList<Legenda> legendas;
    QSet<QString> vistas;
    for (QWidget *w : Janela->findChildren<QWidget *>()) {
        auto *controle = dynamic_cast<DataControl *>(w);
        // The windows it owns (a child register's editor) are not its fields.
        if (!controle || controle->DataField().isEmpty() || w->window() != Janela)
            continue;
        const QString coluna = controle->DataField().toUpper();
        if (vistas.contains(coluna))
            continue;
        QString linha;
        QWidget *widgetLinha = nullptr;
        for (QWidget *n = w; n && n != Janela; n = n->parentWidget())
            if (const auto r = rotulos.constFind(n); r != rotulos.cend()) {
                linha = *r;
                widgetLinha = n;
                break;
            }
        bool descricao = false;
        const QString antes = widgetLinha && widgetLinha != w ? textoAntes(widgetLinha, w, descricao) : QString();
        QString proprio = textoProprio(w);
        if (proprio.isEmpty() && descricao)
            proprio = QStringLiteral("Descrição");
        QStringList partes;
        for (const QString &p : {linha, antes, proprio})
            if (!p.isEmpty())
                partes << p;
        if (partes.isEmpty())
            continue;
        vistas.insert(coluna);
        bool moldura = false;
        QStringList titulos = titulosEmVolta(w, Janela, moldura);
        // The frame a field sits in always names it ("Sufixo Parcelas - Separador").
        legendas.append({coluna, widgetLinha, partes, titulos, moldura ? 1 : 0});
    }

    // Captions two columns would share take one more title each, until none
    // is shared; the controls of one row take their titles alike.
    for (bool mudou = true; mudou;) {
        mudou = false;
        QHash<QString, int> usos;
        for (const Legenda &l : legendas)
            ++usos[l.texto()];
        QHash<const QWidget *, int> nivelDaLinha;
        for (Legenda &l : legendas) {
            if (usos.value(l.texto()) > 1 && l.nivel < l.titulos.size()) {
                ++l.nivel;
                mudou = true;
            }
            if (l.linha)
                nivelDaLinha[l.linha] = std::max(nivelDaLinha.value(l.linha), l.nivel);
        }
        for (Legenda &l : legendas)
            if (l.linha && l.nivel < std::min(nivelDaLinha.value(l.linha), int(l.titulos.size()))) {
                l.nivel = std::min(nivelDaLinha.value(l.linha), int(l.titulos.size()));
                mudou = true;
            }
    }
    QHash<QString, QString> r;
    for (const Legenda &l : legendas)
        r.insert(l.coluna, l.texto());
    return r;
}

void FocaControle(QWidget *Controle)
{
    if (!Controle)
        return;
    // From the window down: every tab sheet on the way becomes the active one.
    QList<QWidget *> caminho;
    for (QWidget *w = Controle; w && !w->isWindow(); w = w->parentWidget())
        caminho.prepend(w);
    for (QWidget *w : caminho) {
        QWidget *pai = w->parentWidget();
        if (auto *abas = qobject_cast<QTabWidget *>(pai ? pai->parentWidget() : nullptr))
            if (abas->indexOf(w) >= 0)
                abas->setCurrentWidget(w);
        if (w->focusPolicy() != Qt::NoFocus && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    }
}

void AlinhaBotoesBarra(ToolBar *Barra)
{
    if (!Barra)
        return;
    const QList<QWidget *> controles = Barra->Controls();
    int x = 0;
    for (int i = 0; i < controles.size(); ++i) {
        for (QWidget *w : controles) {
            auto *b = qobject_cast<SpeedButton *>(w);
            const int tag = b ? b->Tag : w->property("Tag").toInt();
            if (tag != i)
                continue;
            if (!w->isHidden()) {
                w->move(x, w->y());
                x += w->width();
            }
            break;
        }
    }
}

void CarregaImagemCampo(DataSet *DataSet, const QString &Campo, const QString &Arquivo)
{
    if (!DataSet || (DataSet->State() != DataSetState::Edit && DataSet->State() != DataSetState::Insert))
        return;
    QImageReader leitor(Arquivo, QFileInfo(Arquivo).suffix().toUpper() == QLatin1String("BMP") ? "BMP" : "JPEG");
    const QImage imagem = leitor.read();
    if (imagem.isNull())
        throw Exception(QStringLiteral("Imagem inválida: %1 (%2)").arg(Arquivo, leitor.errorString()));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPEG", 90);
    DataSet->FieldByName(Campo).SetAsBytes(jpeg);
}

QString SelecionaArquivoExportacao()
{
    const QString nome = Dialogs::SaveFileName(QStringLiteral("Exportar dados do grid"),
                                               QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
                                               QStringLiteral("Null"));
    if (nome.isEmpty())
        return {};
    if (QFile::exists(nome)
        && Dialogs::MessageDlg(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), MsgDlgType::Confirmation,
                               mbYesNo)
               != ModalResult::Yes)
        return {};
    return nome;
}

namespace {

// Writes every record of the grid, its visible columns with their titles,
// as one worksheet. Numbers and dates stay numbers and dates for the sheet.
void escreveXlsx(DBGrid *Grid, const QString &arquivo)
{
    const QByteArray caminho = QFile::encodeName(arquivo);
    lxw_workbook *livro = workbook_new(caminho.constData());
    if (!livro)
        throw Exception(QStringLiteral("Não foi possível criar o arquivo %1").arg(arquivo));
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    lxw_format *titulo = workbook_add_format(livro);
    format_set_bold(titulo);
    lxw_format *data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format *valor = workbook_add_format(livro);
    format_set_num_format(valor, "#,##0.00");

    const QList<DBGridColumn *> colunas = Grid->VisibleColumns();
    for (int c = 0; c < colunas.size(); ++c)
        worksheet_write_string(folha, 0, lxw_col_t(c), colunas[c]->Caption.toUtf8().constData(), titulo);
    DataSet *ds = Grid->GetDataSet();
    DataSetModel *modelo = Grid->Model();
    const int linhas = ds && ds->Active() ? ds->RecordCount() : 0;
    for (int r = 0; r < linhas; ++r) {
        for (int c = 0; c < colunas.size(); ++c) {
            Field *f = colunas[c]->GetField();
            if (!f)
                continue;
            const Variant v = modelo->ValueAt(r, *f);
            if (v.isNull())
                continue;
            const lxw_row_t row = lxw_row_t(r + 1);
            const lxw_col_t col = lxw_col_t(c);
            switch (f->DataType()) {
            case FieldType::Integer:
            case FieldType::LargeInt:
            case FieldType::Float:
                worksheet_write_number(folha, row, col, v.toDouble(), nullptr);
                break;
            case FieldType::Numeric:
            case FieldType::Currency:
                worksheet_write_number(folha, row, col, v.toCurrency().toDouble(), valor);
                break;
            case FieldType::Date:
            case FieldType::DateTime: {
                // The sheet counts days from the same origin as DateTime.
                worksheet_write_number(folha, row, col, v.toDateTime().value(), data);
                break;
            }
            default:
                worksheet_write_string(folha, row, col,
                                       DataSetModel::DisplayText(*colunas[c], *f, v).toUtf8().constData(), nullptr);
                break;
            }
        }
    }
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        throw Exception(QStringLiteral("Erro ao gravar o arquivo %1: %2")
                            .arg(arquivo, QString::fromUtf8(lxw_strerror(erro))));
}

// The Excel 97 file: the sheet written as XLSX in a private folder and
// converted by LibreOffice run headless (no maintained library on this
// platform writes the old format itself); the chosen file is replaced only
// by a whole conversion.
void escreveXls(DBGrid *Grid, const QString &arquivo)
{
    QTemporaryDir pasta(RetornaDiretorioPrivado() + QStringLiteral("exportacao-XXXXXX"));
    if (!pasta.isValid())
        throw Exception(QStringLiteral("Não foi possível criar o arquivo %1").arg(arquivo));
    const QString planilha = QDir(pasta.path()).filePath(QStringLiteral("grid.xlsx"));
    escreveXlsx(Grid, planilha);
    LibreOfficeHeadless office;
    QFile convertido(office.Converte({planilha}, QStringLiteral("xls")).constFirst());
    QSaveFile destino(arquivo);
    if (!convertido.open(QIODevice::ReadOnly) || !destino.open(QIODevice::WriteOnly) ||
        destino.write(convertido.readAll()) != convertido.size() || !destino.commit())
        throw Exception(QStringLiteral("Erro ao gravar o arquivo %1: %2").arg(arquivo, destino.errorString()));
}

} // namespace

void ExportaGrid(DBGrid *Grid)
{
    const QString arquivo = SelecionaArquivoExportacao();
    if (arquivo.isEmpty())
        return;
    const QString extensao = QLatin1Char('.') + QFileInfo(arquivo).suffix().toUpper();
    if (extensao == QLatin1String(".XLSX"))
        escreveXlsx(Grid, arquivo);
    else if (extensao == QLatin1String(".XLS"))
        escreveXls(Grid, arquivo);
    else
        throw Exception(QStringLiteral("Extensão de arquivo não suportada!"));
    Dialogs::MessageDlg(QStringLiteral("Exportação do grid concluída."), MsgDlgType::Information, mbOK);
}
