/*
 * Lays out and previews promissory notes, each followed by the titles it refers to.
 * VisualizaNotasPromissorias fills the list of keys, opens the main query and previews the report.
 * The constructor sets the page, the fixed texts and fields, and the handlers that run while
 * printing. For each note, DetailBand1BeforePrint reopens Q_Titulos with the note's key and writes
 * the due date and amount in words into four labels, padded with asterisks. The header and the
 * title lines then share one flag, so that the introductory label appears once per note.
 */
#include "boleto/recebimento/U_RRelatorioNotaPromissoria.h"

#include "boleto/recebimento/NotaPromissoriaSQL.h"

#include "foundation/U_KAVRO.h"
#include "platform/report/ReportItems.h"

namespace {

QString repete(const QString &texto, int vezes)
{
    // Reserving the final size first avoids growing the string at each step; with 0 times the
    // result is empty.
    QString r;
    r.reserve(texto.size() * vezes);
    for (int i = 0; i < vezes; ++i)
        r += texto;
    return r;
}

// The leading space gives the word wrap a place to break between asterisks; a solid run of them
// would count as one long word.
const QString kAsterisco = QStringLiteral(" *");

// The lines of a text as a word-wrapping box with the label's font and
// width breaks them (the label itself prints one line).
QStringList quebra(const ReportLabel &rotulo, const QString &texto)
{
    // A temporary label does the measuring, so the printed one keeps its own settings. Font and
    // width must be copied, since they decide where the lines break.
    ReportLabel caixa;
    caixa.font = rotulo.font;
    caixa.width = rotulo.width;
    caixa.wordWrap = true;
    return caixa.layoutLines(texto);
}

} // namespace

TF_RRelatorioNotaPromissoria::TF_RRelatorioNotaPromissoria()
{
    title = QStringLiteral("Nota Promissória");
    // The 10 mm margins leave about 190 mm of the 210.08 mm width; the rightmost label below ends
    // at 104 + 84 = 188, so there is little room to widen anything.
    pageSize = QPageSize(QSizeF(210.08, 137.58), QPageSize::Millimeter, QStringLiteral("Nota Promissória"),
                         QPageSize::ExactMatch);
    margins = QMarginsF(10, 10, 10, 10);
    printIfEmpty = true;
    QRBand2->enabled = false;
    QRBand4->enabled = false;
    source = &notas_;
    Q_Relatorio.SQL.SetText(QString::fromUtf8(NotaPromissoriaSQL::Relatorio));
    Q_Titulos.SQL.SetText(QString::fromUtf8(NotaPromissoriaSQL::Titulos));
    // The date uses this converter with blanks for the currency words, so that day and year are
    // not written as amounts of money; the value goes through Extenso1 instead.
    Extenso2.SetCurrencyWords({QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")});

    // The note, framed, line by line (positions in mm inside the band).
    DetailBand1 = addBand(ReportBandType::Detail, 80, QStringLiteral("DetailBand1"));
    DetailBand1->frame.setAll(true);
    const auto rotulo = [this](const QString &texto, double x, double y, double w) {
        return DetailBand1->addLabel(texto, x, y, w, 5);
    };
    // Without a mask the field keeps its default format; only the amount passes one.
    const auto campo = [this](const char *coluna, double x, double y, double w, const char *mascara = nullptr) {
        ReportField *f = DetailBand1->addField(QString::fromLatin1(coluna), x, y, w, 5);
        if (mascara)
            f->displayFormat = QString::fromLatin1(mascara);
        return f;
    };
    const auto regua = [this](double x, double y, double w) {
        auto *r = DetailBand1->add<ReportShape>();
        r->kind = ReportShape::Kind::HorizontalLine;
        r->setGeometry(x, y, w, 0.5);
    };
    ReportLabel *titulo = rotulo(QStringLiteral("NOTA PROMISSÓRIA"), 2, 2, 70);
    titulo->font.setBold(true);
    rotulo(QStringLiteral("Vencimento"), 96, 2, 20);
    campo("DIA_VENCIMENTO", 117, 2, 7);
    rotulo(QStringLiteral("de"), 125, 2, 5);
    campo("MES_VENCIMENTO", 131, 2, 24);
    rotulo(QStringLiteral("de"), 156, 2, 5);
    campo("ANO_VENCIMENTO", 162, 2, 12);
    rotulo(QStringLiteral("Nº"), 2, 9, 6);
    campo("NUMERO_TITULO", 9, 9, 60);
    campo("VALOR", 130, 9, 55, "R$,0.00")->alignment = ReportAlignment::Right;
    rotulo(QStringLiteral("Ao (s)"), 2, 16, 12);
    // The label starts empty and is filled for each note before printing. Its width also decides
    // where the text breaks, so changing 172 moves words between the two lines.
    Linha1ExtensoData = rotulo(QString(), 14, 16, 172);
    regua(14, 21, 172);
    Linha2ExtensoData = rotulo(QString(), 2, 23, 100);
    regua(2, 28, 100);
    rotulo(QStringLiteral("pagarei por esta única via de NOTA PROMISSÓRIA"), 104, 23, 84);
    rotulo(QStringLiteral("ao"), 2, 30, 6);
    campo("RAZAO_SOCIAL_EMPRESA", 9, 30, 110);
    rotulo(QStringLiteral("CPF/CNPJ"), 122, 30, 18);
    campo("CGC_EMPRESA", 141, 30, 45);
    rotulo(QStringLiteral("ou à sua ordem, a quantia de"), 2, 37, 50);
    Linha1ValorExtenso = rotulo(QString(), 52, 37, 134);
    regua(52, 42, 134);
    Linha2ValorExtenso = rotulo(QString(), 2, 44, 184);
    regua(2, 49, 184);
    rotulo(QStringLiteral("em moeda corrente deste país, pagável em "), 2, 51, 70);
    campo("CIDADE_UF", 72, 51, 80);
    rotulo(QStringLiteral("Emitente:"), 2, 58, 17);
    campo("RAZAO_SOCIAL_CLIENTE", 20, 58, 100);
    campo("DATA_EMISSAO", 122, 58, 64)->alignment = ReportAlignment::Right;
    rotulo(QStringLiteral("CPF/CNPJ:"), 2, 65, 17);
    campo("CGC_CLIENTE", 20, 65, 50);
    campo("RG_CLIENTE", 72, 65, 50);
    rotulo(QStringLiteral("Endereço:"), 2, 72, 17);
    campo("ENDERECO_CLIENTE", 20, 72, 100);
    regua(126, 76, 60);
    DetailBand1->beforePrint = [this](ReportBand &, bool &) { DetailBand1BeforePrint(); };

    // The settled titles: a header after the note, then one line each.
    GroupHeaderBand1 = DetailBand1->child();
    GroupHeaderBand1->name = QStringLiteral("GroupHeaderBand1");
    GroupHeaderBand1->height = 7;
    GroupHeaderBand1->addLabel(QStringLiteral("Número Título"), 80, 2, 35, 5);
    GroupHeaderBand1->addLabel(QStringLiteral("Valor Título"), 120, 2, 30, 5)->alignment = ReportAlignment::Right;
    GroupHeaderBand1->addLabel(QStringLiteral("Valor Liquidado"), 155, 2, 31, 5)->alignment = ReportAlignment::Right;
    // The flag is raised again for each note; otherwise the introductory label would appear only
    // on the first note of the report.
    GroupHeaderBand1->beforePrint = [this](ReportBand &, bool &) { primeiraLinha_ = true; };

    QRSubDetail1 = addBand(ReportBandType::SubDetail, 5, QStringLiteral("QRSubDetail1"));
    QRSubDetail1->source = &titulos_;
    LabelReferente = QRSubDetail1->addLabel(QStringLiteral("Nota Promissória referente ao(s) Título(s) :"), 2, 0, 76, 5);
    QRSubDetail1->addField(QStringLiteral("NUMERO_TITULO"), 80, 0, 35, 5);
    // The widths repeat those of the headings, so the right-aligned numbers end under them: 120 +
    // 30 = 150 and 155 + 31 = 186.
    for (auto [coluna, x] : {std::pair{"VALOR", 120.0}, std::pair{"VALOR_LIQUIDO", 155.0}}) {
        ReportField *f = QRSubDetail1->addField(QString::fromLatin1(coluna), x, 0, x == 120.0 ? 30 : 31, 5);
        f->displayFormat = QStringLiteral(",0.00");
        f->alignment = ReportAlignment::Right;
    }
    // The label is shown on the first line only.
    QRSubDetail1->beforePrint = [this](ReportBand &, bool &) {
        // The flag is read first and cleared after. With three titles the label shows on the first
        // line and is off on the second and third.
        LabelReferente->enabled = primeiraLinha_;
        primeiraLinha_ = false;
    };
}

// Only the day and the year are turned into words; the month goes in as the query gives it.
QString TF_RRelatorioNotaPromissoria::DataPorExtenso(int Dia, const QString &Mes, int Ano)
{
    return Extenso2.GetExtenso(Dia) + QStringLiteral("dia(s) do mês de ") + Mes + QStringLiteral(" do ano de ")
           + Extenso2.GetExtenso(Ano);
}

QStringList TF_RRelatorioNotaPromissoria::LinhasComAsteriscos(const QString &Texto, const ReportLabel &Linha1,
                                                             const ReportLabel &Linha2)
{
    // The filler of 600 characters makes the text reach a second line even when it is short;
    // without it a brief text would wrap to one line and leave the second label without asterisks.
    const QStringList quebradas = quebra(Linha1, Texto + repete(kAsterisco, 300));
    // Each line is completed with " *" up to the end of its own label.
    const auto completa = [](const ReportLabel &rotulo, const QString &linha) {
        // The line is wrapped again with another 160 characters and only the first resulting line
        // is kept, which is as much as the label holds. This is needed because the labels differ
        // in width: the amount breaks at 134, while its second line has 184 to fill.
        const QStringList cabe = quebra(rotulo, linha + repete(kAsterisco, 80));
        return cabe.isEmpty() ? QString() : cabe.first();
    };
    // value() gives an empty text for a line that does not exist, where indexing would go out of
    // range.
    return {completa(Linha1, quebradas.value(0)), completa(Linha2, quebradas.value(1))};
}

void TF_RRelatorioNotaPromissoria::DetailBand1BeforePrint()
{
    // The titles query must be closed, given this note's key and opened here, before the title
    // lines print; otherwise they would still show the previous note's titles.
    Q_Titulos.Close();
    Q_Titulos.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
        .SetValue(Q_Relatorio.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    Q_Titulos.Open();

    // Day and year are read as text and converted; a text that is not a number becomes 0.
    const QString data = DataPorExtenso(Q_Relatorio.FieldByName(QStringLiteral("DIA_VENCIMENTO")).AsString().toInt(),
                                        Q_Relatorio.FieldByName(QStringLiteral("MES_VENCIMENTO")).AsString(),
                                        Q_Relatorio.FieldByName(QStringLiteral("ANO_VENCIMENTO")).AsString().toInt());
    const QStringList linhasData = LinhasComAsteriscos(data, *Linha1ExtensoData, *Linha2ExtensoData);
    Linha1ExtensoData->caption = linhasData.value(0);
    Linha2ExtensoData->caption = linhasData.value(1);

    // The amount goes through the same padding as the date, but with the widths of its own two
    // labels.
    const QString valor = Extenso1.GetExtenso(Q_Relatorio.FieldByName(QStringLiteral("VALOR")).AsFloat());
    const QStringList linhasValor = LinhasComAsteriscos(valor, *Linha1ValorExtenso, *Linha2ValorExtenso);
    Linha1ValorExtenso->caption = linhasValor.value(0);
    Linha2ValorExtenso->caption = linhasValor.value(1);
}

void VisualizaNotasPromissorias(const QList<Variant> &Titulos)
{
    // List 0 is emptied before the new keys go in, so that keys from an earlier print do not mix
    // with these. Both steps come before the query is opened.
    ExcluiClausulaIn(0);
    for (const Variant &chave : Titulos)
        InsereClausulaIn(0, chave);
    TF_RRelatorioNotaPromissoria nota;
    nota.Q_Relatorio.Close();
    nota.Q_Relatorio.Open();
    nota.preview();
}
