/*
 * Edits a report layout on screen: a tree lists the bands and their items, the edits show the
 * chosen line, and the buttons change the Report the window works on. Tree lines hold indexes into
 * that report, not pointers, so each handler that adds, changes or removes something rebuilds the
 * tree and then selects a line by index. Typed values reach the report only through
 * B_AplicarClick. Changes set modificado_, which salva clears after calling OnSalvar and which
 * makes DesignerClose ask before the window goes.
 */
#include "fiscaldocs/manager/DesignerRelatorio.h"

#include "platform/report/Report.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QHBoxLayout>
#include <QSaveFile>
#include <QTreeWidget>

namespace U_eDoc {

namespace {

const QString FiltroModelos = QStringLiteral("Modelos de relatório (*.json)|*.json|Todos os arquivos (*.*)|*.*");

// The tree line's place: band index and item index (-1: the band itself).
constexpr int PapelBanda = Qt::UserRole;
constexpr int PapelItem = Qt::UserRole + 1;

QString NomeTipoBanda(ReportBandType tipo)
{
    switch (tipo) {
    case ReportBandType::Title: return QStringLiteral("Título");
    case ReportBandType::PageHeader: return QStringLiteral("Cabeçalho");
    case ReportBandType::ColumnHeader: return QStringLiteral("Cabeçalho de colunas");
    case ReportBandType::GroupHeader: return QStringLiteral("Cabeçalho de grupo");
    case ReportBandType::Detail: return QStringLiteral("Detalhe");
    case ReportBandType::SubDetail: return QStringLiteral("Subdetalhe");
    case ReportBandType::GroupFooter: return QStringLiteral("Rodapé de grupo");
    case ReportBandType::Summary: return QStringLiteral("Sumário");
    case ReportBandType::PageFooter: return QStringLiteral("Rodapé");
    case ReportBandType::Child: return QStringLiteral("Filha");
    }
    return {};
}

// Two decimals with a point, whatever the locale: 12.5 gives "12.50", which LeNumero reads back.
// B_AplicarClick reads all the edits of an item, so a width of 10.126 shown as "10.13" is stored
// as 10.13.
QString Numero(double valor) { return QString::number(valor, 'f', 2); }

// A number typed in millimetres or points, with a decimal comma or point.
double LeNumero(const Edit *edit, const QString &rotulo, bool positivo)
{
    bool ok = false;
    // Only the decimal mark is handled: "12,5" reads as 12.5, but "1.234,5" becomes "1.234.5" and
    // is refused, as is an empty edit.
    const double valor = edit->Text().trimmed().replace(u',', u'.').toDouble(&ok);
    // Zero passes only when positivo is false, as for a position or a band's height. Throwing
    // Abort ends the caller's handler, so callers read all their numbers before they change the
    // report.
    if (!ok || valor < 0 || (positivo && valor <= 0)) {
        Dialogs::MessageDlg(QStringLiteral("Valor inválido em %1: \"%2\"").arg(rotulo, edit->Text()), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    return valor;
}

// Builds the tree text of an item, such as "Texto: Total   (10.00, 5.00)  30.00 x 5.00": left and
// top, then width and height. A type that none of the casts recognizes is listed as "Forma".
QString DescricaoItem(const ReportItem &item)
{
    QString texto;
    if (const auto *l = dynamic_cast<const ReportLabel *>(&item))
        texto = QStringLiteral("Texto: ") + l->caption;
    else if (const auto *f = dynamic_cast<const ReportField *>(&item))
        texto = QStringLiteral("Campo: ") + f->fieldName;
    else if (dynamic_cast<const ReportMemo *>(&item))
        texto = QStringLiteral("Memo");
    else if (dynamic_cast<const ReportSystemData *>(&item))
        texto = QStringLiteral("Dado do sistema");
    else if (dynamic_cast<const ReportImage *>(&item))
        texto = QStringLiteral("Imagem");
    else if (dynamic_cast<const ReportBarcode *>(&item))
        texto = QStringLiteral("Código de barras");
    else
        texto = QStringLiteral("Forma");
    // All the arguments go in one arg call, which fills the places in a single pass; with chained
    // calls, a caption containing "%2" would itself be replaced.
    return QStringLiteral("%1   (%2, %3)  %4 x %5").arg(texto, Numero(item.left), Numero(item.top), Numero(item.width), Numero(item.height));
}

} // namespace

TF_DesignerRelatorio::TF_DesignerRelatorio(QWidget *Owner, Report &relatorio, const ReportDatasets &datasets)
    : Form(Owner), relatorio_(relatorio), datasets_(datasets)
{
    setObjectName(QStringLiteral("RB_Designer"));
    SetCaption(QStringLiteral("Gerador de Relatórios"));
    Panel *p = Client();
    ArvoreRelatorio = new QTreeWidget(p);
    ArvoreRelatorio->setObjectName(QStringLiteral("ArvoreRelatorio"));
    ArvoreRelatorio->setHeaderLabel(QStringLiteral("Bandas e itens"));
    p->AddRow(ArvoreRelatorio);
    const auto campo = [p](const char *nome, const QString &rotulo) {
        auto *e = new Edit(p, QString::fromLatin1(nome));
        p->AddRow(rotulo, e);
        return e;
    };
    edtTexto = campo("edtTexto", QStringLiteral("Texto / Campo"));
    edtEsquerda = campo("edtEsquerda", QStringLiteral("Esquerda (mm)"));
    edtTopo = campo("edtTopo", QStringLiteral("Topo (mm)"));
    edtLargura = campo("edtLargura", QStringLiteral("Largura (mm)"));
    edtAltura = campo("edtAltura", QStringLiteral("Altura (mm)"));
    edtFonte = campo("edtFonte", QStringLiteral("Fonte"));
    edtTamanhoFonte = campo("edtTamanhoFonte", QStringLiteral("Tamanho"));
    chkNegrito = new CheckBox(p, QStringLiteral("chkNegrito"), QStringLiteral("Negrito"));
    p->AddRow(chkNegrito);

    auto *barra = new QWidget(p);
    auto *linha = new QHBoxLayout(barra);
    linha->setContentsMargins(0, 0, 0, 0);
    const auto botao = [barra, linha](const char *nome, const QString &texto) {
        auto *b = new SpeedButton(barra, QString::fromLatin1(nome), texto);
        linha->addWidget(b);
        return b;
    };
    B_Aplicar = botao("B_Aplicar", QStringLiteral("&Aplicar"));
    B_NovoTexto = botao("B_NovoTexto", QStringLiteral("Novo &Texto"));
    B_NovoCampo = botao("B_NovoCampo", QStringLiteral("Novo &Campo"));
    B_ExcluirItem = botao("B_ExcluirItem", QStringLiteral("E&xcluir Item"));
    B_Visualizar = botao("B_Visualizar", QStringLiteral("&Visualizar"));
    B_Salvar = botao("B_Salvar", QStringLiteral("&Salvar"));
    B_AbrirArquivo = botao("B_AbrirArquivo", QStringLiteral("A&brir Arquivo"));
    B_SalvarArquivo = botao("B_SalvarArquivo", QStringLiteral("Salvar A&rquivo"));
    B_Fechar = botao("B_Fechar", QStringLiteral("&Fechar"));
    linha->addStretch();
    p->AddRow(barra);

    B_Aplicar->OnClick = [this](QObject *s) { B_AplicarClick(s); };
    B_NovoTexto->OnClick = [this](QObject *s) { B_NovoTextoClick(s); };
    B_NovoCampo->OnClick = [this](QObject *s) { B_NovoCampoClick(s); };
    B_ExcluirItem->OnClick = [this](QObject *s) { B_ExcluirItemClick(s); };
    B_Visualizar->OnClick = [this](QObject *s) { B_VisualizarClick(s); };
    B_Salvar->OnClick = [this](QObject *s) { B_SalvarClick(s); };
    B_AbrirArquivo->OnClick = [this](QObject *s) { B_AbrirArquivoClick(s); };
    B_SalvarArquivo->OnClick = [this](QObject *s) { B_SalvarArquivoClick(s); };
    B_Fechar->OnClick = [this](QObject *) { Close(); };
    // Connected once all the edits exist, because mostraSelecao writes to each of them, and before
    // the first fill of the tree.
    connect(ArvoreRelatorio, &QTreeWidget::currentItemChanged, this, [this] { mostraSelecao(); });
    preencheArvore();
    resize(900, 640);
}

// Rebuilds the tree in the report's own order, so a line's position equals its band or item index;
// Seleciona depends on that. The selection is lost with the old lines, so a caller that wants to
// keep it must take the indexes beforehand.
void TF_DesignerRelatorio::preencheArvore()
{
    ArvoreRelatorio->clear();
    const auto &bandas = relatorio_.bands();
    for (int b = 0; b < int(bandas.size()); ++b) {
        const ReportBand &banda = *bandas[b];
        auto *linhaBanda = new QTreeWidgetItem(ArvoreRelatorio);
        linhaBanda->setText(0, QStringLiteral("%1%2   altura %3")
                                   .arg(NomeTipoBanda(banda.type()),
                                        banda.name.isEmpty() ? QString() : QStringLiteral(" ") + banda.name, Numero(banda.height)));
        linhaBanda->setData(0, PapelBanda, b);
        linhaBanda->setData(0, PapelItem, -1);
        for (int i = 0; i < int(banda.items().size()); ++i) {
            auto *linhaItem = new QTreeWidgetItem(linhaBanda);
            linhaItem->setText(0, DescricaoItem(*banda.items()[i]));
            linhaItem->setData(0, PapelBanda, b);
            linhaItem->setData(0, PapelItem, i);
        }
    }
    ArvoreRelatorio->expandAll();
}

// A negative item selects the band's own line. An index outside the tree finds no line, and the
// tree is left without a current one.
void TF_DesignerRelatorio::Seleciona(int banda, int item)
{
    QTreeWidgetItem *linha = ArvoreRelatorio->topLevelItem(banda);
    if (linha && item >= 0)
        linha = linha->child(item);
    ArvoreRelatorio->setCurrentItem(linha);
}

// Works from a band line or an item line, since both carry the band index. The range check covers
// a line that no longer matches the report, as may happen between a change and the rebuild of the
// tree.
ReportBand *TF_DesignerRelatorio::BandaSelecionada() const
{
    const QTreeWidgetItem *linha = ArvoreRelatorio->currentItem();
    if (!linha)
        return nullptr;
    const int b = linha->data(0, PapelBanda).toInt();
    return b >= 0 && b < int(relatorio_.bands().size()) ? relatorio_.bands()[b].get() : nullptr;
}

ReportItem *TF_DesignerRelatorio::ItemSelecionado() const
{
    ReportBand *banda = BandaSelecionada();
    if (!banda)
        return nullptr;
    // A band line holds -1 here and so gives null. Callers therefore read a band without an item
    // as "the band itself is selected".
    const int i = ArvoreRelatorio->currentItem()->data(0, PapelItem).toInt();
    return i >= 0 && i < int(banda->items().size()) ? banda->items()[i].get() : nullptr;
}

// The chosen line's values in the edits: a band's name and height, an
// item's text, place, size and font.
void TF_DesignerRelatorio::mostraSelecao()
{
    // Everything is blanked first, so that a value the new selection does not have is not left
    // over from the previous one.
    for (Edit *e : {edtTexto, edtEsquerda, edtTopo, edtLargura, edtAltura, edtFonte, edtTamanhoFonte})
        e->SetText(QString());
    chkNegrito->setChecked(false);
    const ReportBand *banda = BandaSelecionada();
    const ReportItem *item = ItemSelecionado();
    const bool ehItem = item != nullptr;
    // The text and height edits are not in this list because a band uses them too, for its name
    // and height.
    for (Edit *e : {edtEsquerda, edtTopo, edtLargura, edtFonte, edtTamanhoFonte})
        e->setEnabled(ehItem);
    chkNegrito->setEnabled(ehItem);
    if (!banda)
        return;
    if (!item) {
        edtTexto->SetText(banda->name);
        edtAltura->SetText(Numero(banda->height));
        return;
    }
    // For other item types the text edit stays blank, and B_AplicarClick ignores it for them.
    if (const auto *l = dynamic_cast<const ReportLabel *>(item))
        edtTexto->SetText(l->caption);
    else if (const auto *f = dynamic_cast<const ReportField *>(item))
        edtTexto->SetText(f->fieldName);
    edtEsquerda->SetText(Numero(item->left));
    edtTopo->SetText(Numero(item->top));
    edtLargura->SetText(Numero(item->width));
    edtAltura->SetText(Numero(item->height));
    // The font edits are filled only for text items, the same test B_AplicarClick uses before it
    // reads the size.
    if (const auto *t = dynamic_cast<const ReportTextItem *>(item)) {
        edtFonte->SetText(t->font.family());
        edtTamanhoFonte->SetText(Numero(t->font.pointSizeF()));
        chkNegrito->setChecked(t->font.bold());
    }
}

// Writes the edits into the selected band or item. Each branch reads and checks its numbers before
// the first assignment, so an invalid value leaves the report as it was; keep that order when
// adding a field.
void TF_DesignerRelatorio::B_AplicarClick(QObject *)
{
    ReportBand *banda = BandaSelecionada();
    if (!banda)
        return;
    // Both indexes are taken now because preencheArvore destroys this line; Seleciona needs them
    // to return to the same place.
    const QTreeWidgetItem *linha = ArvoreRelatorio->currentItem();
    const int b = linha->data(0, PapelBanda).toInt();
    const int i = linha->data(0, PapelItem).toInt();
    ReportItem *item = ItemSelecionado();
    if (!item) {
        const double altura = LeNumero(edtAltura, QStringLiteral("Altura"), false);
        banda->name = edtTexto->Text().trimmed();
        banda->height = altura;
    } else {
        const double esquerda = LeNumero(edtEsquerda, QStringLiteral("Esquerda"), false);
        const double topo = LeNumero(edtTopo, QStringLiteral("Topo"), false);
        const double largura = LeNumero(edtLargura, QStringLiteral("Largura"), true);
        const double altura = LeNumero(edtAltura, QStringLiteral("Altura"), true);
        auto *texto = dynamic_cast<ReportTextItem *>(item);
        // The size is read only for a text item: for the others the edit is blank and LeNumero
        // would refuse it, blocking a plain move or resize.
        const double tamanho = texto ? LeNumero(edtTamanhoFonte, QStringLiteral("Tamanho"), true) : 0;
        if (auto *l = dynamic_cast<ReportLabel *>(item))
            l->caption = edtTexto->Text();
        else if (auto *f = dynamic_cast<ReportField *>(item))
            f->fieldName = edtTexto->Text().trimmed();
        item->setGeometry(esquerda, topo, largura, altura);
        if (texto) {
            // A blank family keeps the current one. Italic has no control in the window, so it is
            // carried over from the old font.
            const QString familia = edtFonte->Text().trimmed();
            texto->font = reportFont(familia.isEmpty() ? texto->font.family() : familia, tamanho, chkNegrito->isChecked(),
                                     texto->font.italic());
        }
    }
    modificado_ = true;
    preencheArvore();
    Seleciona(b, i);
}

// Runs cria on the selected band, or on the band of the selected item, and selects the result.
// cria must append exactly one item at the end, because the last index is what gets selected: in a
// band that had 3 items, the new one is index 3.
void TF_DesignerRelatorio::novoItem(const std::function<void(ReportBand &)> &cria)
{
    ReportBand *banda = BandaSelecionada();
    if (!banda)
        return;
    cria(*banda);
    modificado_ = true;
    const int b = ArvoreRelatorio->currentItem()->data(0, PapelBanda).toInt();
    preencheArvore();
    Seleciona(b, int(banda->items().size()) - 1);
}

void TF_DesignerRelatorio::B_NovoTextoClick(QObject *)
{
    // Placed at the band's top left corner, 30 mm wide and 5 mm high, ready to be adjusted in the
    // edits.
    novoItem([](ReportBand &banda) { banda.addLabel(QStringLiteral("Texto"), 0, 0, 30, 5); });
}

// A field reads the band's rows, else the report's, else the first dataset.
void TF_DesignerRelatorio::B_NovoCampoClick(QObject *)
{
    novoItem([this](ReportBand &banda) {
        ReportField *f = banda.addField(QStringLiteral("campo"), 0, 0, 30, 5);
        f->source = banda.source ? banda.source : relatorio_.source;
        // With no dataset at hand the field is still created, with its source left null.
        if (!f->source && !datasets_.empty())
            f->source = datasets_.begin()->second;
    });
}

void TF_DesignerRelatorio::B_ExcluirItemClick(QObject *)
{
    ReportItem *item = ItemSelecionado();
    if (!item)
        return;
    // Read before the removal and the rebuild. Removing an item does not shift the bands, so the
    // index still points to the same band, whose own line is then selected.
    const int b = ArvoreRelatorio->currentItem()->data(0, PapelBanda).toInt();
    BandaSelecionada()->remove(item);
    modificado_ = true;
    preencheArvore();
    Seleciona(b);
}

void TF_DesignerRelatorio::B_VisualizarClick(QObject *)
{
    // Shows the report as last applied; values typed but not yet applied do not appear.
    relatorio_.prepare();
    relatorio_.preview();
}

void TF_DesignerRelatorio::salva()
{
    // The flag is cleared only after OnSalvar returns. If it throws, modificado_ stays set and
    // closing still asks.
    if (OnSalvar)
        OnSalvar();
    modificado_ = false;
}

// Returns false only when the user cancels the dialog, leaving texto untouched; a file that cannot
// be opened throws. An empty file is returned as true with empty text.
bool LeArquivoLayout(QByteArray &texto)
{
    const QString nome = Dialogs::OpenFileName(QStringLiteral("Abrir Layout"), FiltroModelos);
    if (nome.isEmpty())
        return false;
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(nome, arquivo.errorString()));
    texto = arquivo.readAll();
    return true;
}

void GravaArquivoLayout(const QByteArray &texto)
{
    const QString nome = Dialogs::SaveFileName(QStringLiteral("Salvar Layout"), FiltroModelos, QStringLiteral("json"));
    if (nome.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing layout file intact. The checks run in order and stop at the first
    // failure, whose error text goes into the message.
    QSaveFile arquivo(nome);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(texto) != texto.size() || !arquivo.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, arquivo.errorString()));
}

void TF_DesignerRelatorio::B_SalvarClick(QObject *) { salva(); }

// A template read from a file replaces the layout being designed; a file
// that is not a template is refused and the layout stays as it was.
void TF_DesignerRelatorio::B_AbrirArquivoClick(QObject *)
{
    QByteArray texto;
    if (!LeArquivoLayout(texto))
        return;
    // The first read goes into a throwaway Report: if it throws, the second call is never reached
    // and relatorio_ has not been touched.
    Report verificacao;
    readReportTemplate(verificacao, texto, datasets_);
    readReportTemplate(relatorio_, texto, datasets_);
    // A loaded file counts as a change, so closing asks whether to save it through OnSalvar.
    modificado_ = true;
    preencheArvore();
}

void TF_DesignerRelatorio::B_SalvarArquivoClick(QObject *)
{
    // Leaves modificado_ as it is: a copy in a file does not go through OnSalvar, so closing still
    // asks about pending changes.
    GravaArquivoLayout(writeReportTemplate(relatorio_, datasets_));
}

void TF_DesignerRelatorio::FormClose(QObject *Sender, CloseAction &Action)
{
    Form::FormClose(Sender, Action);
    // Runs after the base handler, so that a CloseAction::None set here is not overwritten by it.
    DesignerClose(Action);
}

void TF_DesignerRelatorio::DesignerClose(CloseAction &Action)
{
    if (!modificado_)
        return;
    switch (Dialogs::MessageDlg(QStringLiteral("Deseja salvar as alterações?"), MsgDlgType::Confirmation, mbYesNoCancel)) {
    // Saving comes before the close goes on, so an error thrown by OnSalvar passes to the caller
    // instead of being lost.
    case ModalResult::Yes:
        salva();
        break;
    // Closes without calling OnSalvar; nothing is undone here, so the changes already applied
    // remain in relatorio_.
    case ModalResult::No:
        break;
    // Cancel, or any answer other than yes or no, keeps the window open with its changes.
    default:
        Action = CloseAction::None;
        break;
    }
}

} // namespace U_eDoc
