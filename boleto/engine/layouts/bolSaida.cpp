// The title's boleto outputs: preview, print, PDF file and page pictures.
#include "boleto/engine/layouts/bolBoleto5.h"

#include "platform/types/Format.h"

#include <QDir>
#include <QPrinterInfo>

namespace
{

// A stored text may carry characters no file name can hold; a path separator
// would even move the file to another folder.
QString ParaNomeDeArquivo(const QString &texto)
{
    QString nome = texto;
    // Characters are replaced one for one, so the length stays: "NF:1*2" becomes "NF_1_2".
    for (QChar &c : nome)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return nome;
}

void SelecionarImpressoraPDF(TBoleto &ALayout)
{
    // With no PDF printer installed the index is -1 and the layout keeps the printer it already
    // has.
    const QStringList impressoras = QPrinterInfo::availablePrinterNames();
    const int indice = IndiceImpressoraPDF(impressoras);
    if (indice >= 0 && ALayout.Impressora != impressoras[indice])
        ALayout.Impressora = impressoras[indice];
}

std::unique_ptr<TBoleto> LayoutPreenchido(TbolTitulo &ATitulo)
{
    // If filling throws, the unique_ptr frees the layout and the exception reaches the caller.
    std::unique_ptr<TBoleto> layout = CriarLayoutBoleto(ATitulo);
    layout->PreencherBoleto(ATitulo);
    return layout;
}

} // namespace

PDFPreenchido PreencherPDF(TbolTitulo &ATitulo, const QString &AOrigemGeracao)
{
    PDFPreenchido pdf;
    // This only composes a path. Nothing is written here, so a title that fails while being filled
    // leaves no file behind.
    pdf.caminho = QDir(QDir::tempPath()).filePath(NomeArquivoPDF(ATitulo, DateTime::now()));
    pdf.layout = LayoutPreenchido(ATitulo);
    pdf.mensagens = pdf.layout->LinhasInstrucoes();
    // Origin "A" keeps the layout's own printer; other origins switch to the first PDF one.
    if (AOrigemGeracao != u"A")
        SelecionarImpressoraPDF(*pdf.layout);
    return pdf;
}

// Every page is A4 portrait: the layouts are drawn on that page.
void GravarPaginasPDF(TBoleto &ALayout, const QString &ACaminho)
{
    ALayout.prepare();
    ALayout.exportPdf(ACaminho);
}

void GravarPDF(TbolTitulo &ATitulo, const QString &ACaminho)
{
    GravarPaginasPDF(*LayoutPreenchido(ATitulo), ACaminho);
}

QString NomeArquivoPDF(const TbolTitulo &ATitulo, const DateTime &AMomento)
{
    QString digitos;
    // "10/05/2024 14:03:09" contributes 10052024140309. Two titles with equal numbers in the same
    // second get the same name, and the second file replaces the first.
    for (QChar c : DateTimeToStr(AMomento))
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return QStringLiteral("Tit") + ParaNomeDeArquivo(ATitulo.NossoNumero) +
           ParaNomeDeArquivo(ATitulo.NumeroDocumento) + digitos + QStringLiteral(".pdf");
}

int IndiceImpressoraPDF(const QStringList &AImpressoras)
{
    for (int i = 0; i < AImpressoras.size(); ++i)
        if (AImpressoras[i].toUpper().contains(QStringLiteral("PDF")))
            return i;
    return -1;
}

void TbolTitulo::Visualizar()
{
    LayoutPreenchido(*this)->preview();
}

void TbolTitulo::Imprimir()
{
    std::unique_ptr<TBoleto> layout = LayoutPreenchido(*this);
    layout->print(layout->Impressora);
}

QString TbolTitulo::GerarPDF(const QString &Operacao, const QString &OrigemGeracao,
                             QStringList &MensagemInstrucao)
{
    PDFPreenchido pdf = PreencherPDF(*this, OrigemGeracao);
    MensagemInstrucao = pdf.mensagens;
    // The file is written before printing or previewing, so it already exists while the preview is
    // open. The tests of the operation's first letter below are case-sensitive.
    GravarPaginasPDF(*pdf.layout, pdf.caminho);
    if (Operacao.startsWith(u'I'))
        pdf.layout->print(pdf.layout->Impressora);
    else if (Operacao.startsWith(u'V'))
        pdf.layout->preview();
    return pdf.caminho;
}

QImage TbolTitulo::ImagemBoleto()
{
    TBoleto layout;
    layout.PreencherBoleto(*this);
    layout.prepare();
    // The page at the layouts' design resolution, black and white.
    return layout.pageImage(0, 96).convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

QImage TbolTitulo::ImagemFichaCompensacao()
{
    const QImage pagina = ImagemBoleto();
    // For a picture of 794 by 1123 this cuts 692 by 403 pixels starting at (35, 720), which are
    // then stretched to 794 by 404, without keeping proportions.
    const QRect parte(35, 720, 762 - 35, pagina.height() - 720);
    return pagina.copy(parte).scaled(pagina.width(), pagina.height() - 719, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
}
