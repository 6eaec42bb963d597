/*
 * Lays out a tabular report from a list of columns and shows it in a preview window. Starting from
 * a grid, its columns are turned into descriptions and its dataset into a row source; the report
 * then places one title and one field per column from left to right, and the preview runs on the
 * result. Positions are worked out in design units and stored in millimetres. The report and the
 * row source are locals of the calling functions, so everything that uses them must end before
 * those return.
 */
#include "foundation/reports/U_Listagem.h"

#include "foundation/reports/U_Preview.h"

#include "platform/db/DataSet.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/ui/DBGrid.h"

#include <algorithm>

namespace {

// Footer items move this far to the right when the page turns to landscape.
constexpr double kDeslocamentoPaisagem = 328; // design units

// Left edge (design units) of a new printable on the band: right of every one
// already there, 10 apart; 1 for the first.
double proximaPosicao(const ReportBand &band)
{
    // With a first column 100 wide at 1, the next starts at 1 + 100 + 10 = 111. Reading the band's
    // items instead of keeping a running position means a column taken off again leaves no gap.
    double esquerda = 1;
    for (const auto &item : band.items())
        esquerda = std::max(esquerda, mmToPx(item->left + item->width) + 10);
    return esquerda;
}

TipoCampoListagem tipoDoCampo(FieldType tipo)
{
    switch (tipo) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Numeric:
    case FieldType::Currency:
        return TipoCampoListagem::Numero;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return TipoCampoListagem::DataHora;
    case FieldType::String:
    case FieldType::Memo:
        return TipoCampoListagem::Texto;
    default:
        return TipoCampoListagem::Outro;
    }
}

ReportAlignment alinhamento(Qt::Alignment alinhamento, TipoCampoListagem tipo)
{
    // Without any horizontal flag all three tests fail and the field type decides.
    if (alinhamento & Qt::AlignRight)
        return ReportAlignment::Right;
    if (alinhamento & Qt::AlignHCenter)
        return ReportAlignment::Center;
    if (alinhamento & Qt::AlignLeft)
        return ReportAlignment::Left;
    // A grid column without its own alignment shows numbers on the right.
    return tipo == TipoCampoListagem::Numero ? ReportAlignment::Right : ReportAlignment::Left;
}

} // namespace

TF_Listagem::TF_Listagem(int Geracao)
    : TF_Relatorio_Default(Geracao)
{
    QRLabel1->font = reportFont(Geracao == 5 ? QStringLiteral("Arial") : QStringLiteral("Tahoma"), 14, true);
    LinhaCabecalho->enabled = false;
    LinhaRodape->enabled = false;
    if (Geracao == 5)
        QRBand4->frame.top = true;
    // The casts give the initializer list a single element type, the common base of labels and
    // system fields.
    for (ReportTextItem *texto : {static_cast<ReportTextItem *>(QRLabel4), static_cast<ReportTextItem *>(QRLabel5),
                                  static_cast<ReportTextItem *>(QRSysData1), static_cast<ReportTextItem *>(QRLabel6),
                                  static_cast<ReportTextItem *>(QRSysData2)})
        texto->font = reportFont(QStringLiteral("Arial"), 10);

    ColumnHeaderBand1 = addBand(ReportBandType::ColumnHeader, pxToMm(Geracao == 5 ? 20 : 18),
                                QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->color = QColor(0xc0, 0xc0, 0xc0);
    DetailBand1 = addBand(ReportBandType::Detail, pxToMm(17), QStringLiteral("DetailBand1"));
    DetailBand1->color = Qt::white;
}

void TF_Listagem::CriaRelatorio(const QList<TListagemColuna> &Colunas, ReportRowSource *DataSet,
                                OrigemListagem Origem)
{
    // Set even when null; the report then keeps its title but gets no columns.
    source = DataSet;
    if (!DataSet)
        return;
    const bool geracao5 = Geracao() == 5;
    for (const TListagemColuna &coluna : Colunas) {
        // Generation 5 prints hidden columns too, except for TabelaBandasCx; in the other cases
        // Visivel decides.
        const bool incluida = geracao5 && Origem != OrigemListagem::TabelaBandasCx ? true : coluna.Visivel;
        if (!incluida)
            continue;

        const double esquerda = proximaPosicao(*ColumnHeaderBand1);
        auto *rotulo = ColumnHeaderBand1->addLabel(coluna.Titulo, pxToMm(esquerda), pxToMm(2),
                                                   pxToMm(coluna.Largura), pxToMm(15));
        rotulo->font.setBold(true);
        // Takes position and width from the title, so heading and values stay in line.
        auto *texto = DetailBand1->addField(coluna.Campo, rotulo->left, pxToMm(1), rotulo->width, pxToMm(15));

        if (geracao5) {
            const bool numero = coluna.Tipo == TipoCampoListagem::Numero;
            const bool daGradeCx = Origem != OrigemListagem::Grade;
            // Under generation 5 a text or date column goes left when it comes from Grade and
            // right from the other origins; numbers go right and Outro left in both. The
            // alignments carried by the column are used only by the other generations.
            const bool direita = numero || (daGradeCx && (coluna.Tipo == TipoCampoListagem::Texto ||
                                                          coluna.Tipo == TipoCampoListagem::DataHora));
            rotulo->alignment = texto->alignment = direita ? ReportAlignment::Right : ReportAlignment::Left;
        } else {
            rotulo->alignment = coluna.AlinhamentoTitulo;
            texto->alignment = coluna.Alinhamento;
        }

        const double direitaTexto = esquerda + coluna.Largura;
        // The first column past the right edge turns the page, and paisagem_ keeps the footer
        // items from being moved a second time. The 1e-6 absorbs rounding from the unit
        // conversions, so a column ending exactly at the edge still fits.
        if (direitaTexto > mmToPx(DetailBand1->width()) + 1e-6 && !paisagem_) {
            paisagem_ = true;
            orientation = QPageLayout::Landscape;
            for (ReportItem *item : {static_cast<ReportItem *>(QRLabel5), static_cast<ReportItem *>(QRSysData1),
                                     static_cast<ReportItem *>(QRLabel6), static_cast<ReportItem *>(QRSysData2)})
                item->left += pxToMm(kDeslocamentoPaisagem);
        }
        // Measured again after the turn. A column that still does not fit loses title and field
        // together, and a narrower one after it may take its place.
        if (direitaTexto > mmToPx(DetailBand1->width()) + 1e-6) {
            ColumnHeaderBand1->remove(rotulo);
            DetailBand1->remove(texto);
        }
    }
}

void ImprimeListagem(int Geracao, const QString &Titulo, const QList<TListagemColuna> &Colunas,
                     ReportRowSource *DataSet, OrigemListagem Origem)
{
    TF_Listagem listagem(Geracao);
    listagem.CriaRelatorio(Colunas, DataSet, Origem);
    listagem.QRLabel1->caption = Titulo;
    // A printed listing opens in the product's preview window, released
    // afterwards (also when the preview fails).
    TF_Preview *janela = Form::CreateForm<TF_Preview>(nullptr);
    // Declared after listagem and so destroyed before it: the window is freed while the report it
    // shows still exists.
    struct Libera {
        TF_Preview *janela;
        ~Libera() { janela->Free(); }
    } libera{janela};
    // A listing's preview also saves it as PDF.
    if (auto *barra = janela->findChild<ToolBar *>()) {
        SpeedButton *pdf = barra->AddButton(QStringLiteral("B_SalvaPDF"), QStringLiteral("Salvar P&DF"),
                                            QStringLiteral("Salvar o relatório em PDF"));
        // The capture by reference holds because the button goes away with the window, before
        // listagem does.
        pdf->OnClick = [&listagem](QObject *) { SaveReportAsPdf(&listagem); };
    }
    janela->Execute(&listagem);
}

QList<TListagemColuna> ColunasDaGrade(const DBGrid &Grid)
{
    QList<TListagemColuna> colunas;
    const QList<DBGridColumn *> visiveis = Grid.VisibleColumns();
    for (DBGridColumn *coluna : Grid.Columns()) {
        TListagemColuna c;
        c.Titulo = coluna->Caption;
        c.Visivel = coluna->Visible;
        c.Campo = coluna->FieldName;
        // A column without a field counts as Outro, and so is aligned left unless it sets its own
        // alignment.
        const Field *campo = coluna->GetField();
        c.Tipo = campo ? tipoDoCampo(campo->DataType()) : TipoCampoListagem::Outro;
        c.AlinhamentoTitulo = ReportAlignment::Left;
        c.Alinhamento = alinhamento(coluna->Alignment, c.Tipo);
        const qsizetype secao = visiveis.indexOf(coluna);
        // A width set on the column wins; otherwise the width on screen is used, where the index
        // among the visible columns is the section number. A hidden column without a width gets
        // 64.
        c.Largura = coluna->Width > 0 ? coluna->Width
                    : secao >= 0  ? Grid.View()->columnWidth(static_cast<int>(secao))
                                  : 64;
        colunas << c;
    }
    return colunas;
}

void ImprimeListagemGrade(int Geracao, const QString &Titulo, DBGrid &Grid, OrigemListagem Origem)
{
    DataSet *dados = Grid.GetDataSet();
    if (!dados) {
        ImprimeListagem(Geracao, Titulo, ColunasDaGrade(Grid), nullptr, Origem);
        return;
    }
    // Taken before the report moves through the rows; a closed dataset gives a null bookmark,
    // which the guard below skips.
    const Bookmark marca = dados->Active() ? dados->GetBookmark() : Bookmark();
    dados->DisableControls();
    struct Restaura {
        DataSet *dados;
        Bookmark marca;
        ~Restaura()
        {
            // Runs on an exception too. The dataset may have been closed or changed during the
            // preview, hence the checks; the position goes back before the controls are enabled,
            // so they show the old record.
            if (!marca.isNull() && dados->Active() && dados->BookmarkValid(marca))
                dados->GotoBookmark(marca);
            dados->EnableControls();
        }
    } restaura{dados, marca};
    // Declared after the guard, so the row source is gone before the position is restored.
    DataSetRowSource linhas(*dados);
    ImprimeListagem(Geracao, Titulo, ColunasDaGrade(Grid), &linhas, Origem);
}
