/*
 * Shows and reports what a library export reads from a bank's return file. lerRetorno on screen,
 * or runReturnExport with a file argument, checks the file with ProblemaArquivoRetorno and then
 * hands the window to the export, which fills it through the window's methods. The rows go into
 * Q_Retorno, an in-memory dataset whose field order comes from Columns and from which the grid,
 * the text report and the summary are all made. The connection is borrowed: it is adopted in the
 * constructor and detached in the destructor. No payment is settled here; the process button only
 * counts rows.
 */
#include "host/ReturnWindow.h"

#include "host/HostExports.h"
#include "host/HostLibrary.h"
#include "payments/returns/ReturnDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The host's declaration of the result dataset: name, type, width, and the
// caption of its column in the window's grid.
struct Column {
    const char *name;
    FieldType type;
    // The width of a String field; the other types in Columns pass 0.
    int size;
    const char *caption;
};

// The order is a contract: pack writes a ReturnRow's values by position, so a column added or
// moved here needs the same change in ReturnRow::forEachColumn. SITUACAO, CODIGO_BANCO and IR1 to
// IR5 are also looked up by name further down.
const Column Columns[] = {
    {"ID", FieldType::LargeInt, 0, "Id"},
    {"SITUACAO", FieldType::String, 26, "Situação"},
    {"CGC", FieldType::String, 26, "CPF/CNPJ"},
    {"FORNECEDOR", FieldType::String, 26, "Favorecido"},
    {"BANCO", FieldType::LargeInt, 0, "Banco"},
    {"AGENCIA", FieldType::String, 26, "Agência"},
    {"DIGITO_AGENCIA", FieldType::String, 26, "Díg. Agência"},
    {"CONTA_CORRENTE", FieldType::LargeInt, 0, "Conta Corrente"},
    {"DIGITO_CONTA_CORRENTE", FieldType::String, 26, "Díg. Conta"},
    {"CAMPO_TOTAL", FieldType::String, 51, "Banco / Agência / Conta"},
    {"NUMERO_PAGAMENTO", FieldType::String, 26, "Nº Pagamento"},
    {"VALOR_DOCUMENTO", FieldType::Currency, 0, "Valor Documento"},
    {"VALOR_PAGAMENTO", FieldType::Currency, 0, "Valor Pago"},
    {"TIPO_DOCUMENTO", FieldType::LargeInt, 0, "Tipo Documento"},
    {"FORMA_PAGAMENTO", FieldType::LargeInt, 0, "Forma Pagamento"},
    {"DATA_VENCIMENTO", FieldType::Date, 0, "Vencimento"},
    {"DATA_PAGAMENTO", FieldType::Date, 0, "Data Pagamento"},
    {"IR1", FieldType::String, 26, "Ocorrência 1"},
    {"IR2", FieldType::String, 26, "Ocorrência 2"},
    {"IR3", FieldType::String, 26, "Ocorrência 3"},
    {"IR4", FieldType::String, 26, "Ocorrência 4"},
    {"IR5", FieldType::String, 26, "Ocorrência 5"},
    {"NUMERO_TITULO", FieldType::String, 26, "Nº Título"},
    {"TIPO", FieldType::String, 1, "Tipo"},
    {"CODIGO_BANCO", FieldType::LargeInt, 0, "Banco do Arquivo"},
    {"ID_TITULO_PAGAR_MODALIDADE", FieldType::LargeInt, 0, "Modalidade"},
    {"PROCESSAR", FieldType::LargeInt, 0, "Processar"},
    {"AGENDAMENTO", FieldType::LargeInt, 0, "Agendamento"},
};

// A null becomes empty text, so in the grid and in the text report it looks the same as an empty
// string. The default case serves String, the one other type in Columns.
QString fieldText(const Field &f)
{
    if (f.IsNull())
        return {};
    switch (f.DataType()) {
    case FieldType::LargeInt: return QString::number(f.AsLargeInt());
    case FieldType::Currency: return AmountText(f.AsCurrency());
    case FieldType::Date: return DateText(f.AsDateTime());
    default: return f.AsString();
    }
}

// The description of an occurrence code of the bank that sent the file.
constexpr const char *OcorrenciaRetornoSql = R"(SELECT descricao
  FROM KAVRO_FIN.OCORRENCIA_RETORNO
 WHERE codigo_banco = :codigo_banco
   AND digito_bancario = :digito_bancario)";

} // namespace

// Returns the text of the problem, or an empty string when the file can be read. The existence and
// folder checks come first so that each gets its own message instead of a general read error.
QString ProblemaArquivoRetorno(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    if (!info.exists())
        return QStringLiteral("O arquivo de retorno %1 não existe.").arg(arquivo);
    if (info.isDir())
        return QStringLiteral("%1 é uma pasta, não um arquivo de retorno.").arg(arquivo);
    // A FIFO or a device is refused without opening it for a wait.
    QByteArray inicio;
    // The limit passed is 65,536 bytes, and the checks below judge only the bytes returned here. A
    // read failure is turned into returned text, so callers have a single kind of answer to
    // handle.
    try {
        inicio = ReadRegularFile(arquivo, 64 * 1024);
    } catch (const Exception &e) {
        return e.message();
    }
    if (inicio.isEmpty())
        return QStringLiteral("O arquivo de retorno %1 está vazio.").arg(arquivo);
    // Bank files are lines of printable characters (any single-byte code
    // page) ended by CR LF, some with a DOS end-of-file mark.
    for (const char c : inicio) {
        // Where char is signed, an accented letter such as byte 0xE7 would be -25, below 0x20, and
        // the file would be refused. As unsigned it is 231 and passes.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != 0x1A)
            return QStringLiteral("O arquivo %1 não é um arquivo de retorno do banco: não é um arquivo de texto.")
                .arg(arquivo);
    }
    return {};
}

ReturnWindow::ReturnWindow(pg_conn *connection, ReturnExportProc exportProc, QWidget *parent)
    : QDialog(parent), database_(std::make_unique<Database>()), export_(exportProc)
{
    setWindowTitle(QStringLiteral("Processar Retorno"));
    database_->Adopt(connection);
    // Both helpers are built on *database_, so the connection is adopted before them and they are
    // destroyed before it is detached.
    localiza_ = std::make_unique<LocalizaPagamento>(*database_);
    ocorrencia_ = std::make_unique<Query>(*database_);
    // The statement is set once; mostraOcorrencias changes only its parameters for each code.
    ocorrencia_->SQL->SetText(QString::fromUtf8(OcorrenciaRetornoSql));
    // All fields must be declared before CreateDataSet, which builds the dataset from them.
    for (const Column &c : Columns)
        Q_Retorno.AddField(QString::fromLatin1(c.name), c.type, c.size);
    Q_Retorno.CreateDataSet();

    auto *layout = new QVBoxLayout(this);
    Label8 = new QLabel(this);
    Label8->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label8);
    auto *arquivo = new QHBoxLayout;
    arquivo->addWidget(new QLabel(QStringLiteral("Arquivo"), this));
    Edit2 = new QLineEdit(this);
    arquivo->addWidget(Edit2);
    auto *escolhe = new QPushButton(QStringLiteral("..."), this);
    arquivo->addWidget(escolhe);
    auto *ler = new QPushButton(QStringLiteral("&Ler Arquivo"), this);
    arquivo->addWidget(ler);
    layout->addLayout(arquivo);
    grid_ = new QTableWidget(this);
    grid_->setColumnCount(int(std::size(Columns)));
    QStringList headers;
    for (const Column &c : Columns)
        headers << QString::fromUtf8(c.caption);
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_);
    semPagamento_ = new QLabel(this);
    semPagamento_->setVisible(false);
    layout->addWidget(semPagamento_);
    avisos_ = new QLabel(this);
    avisos_->setWordWrap(true);
    avisos_->setStyleSheet(QStringLiteral("color: #a00000;"));
    avisos_->setVisible(false);
    layout->addWidget(avisos_);
    ocorrencias_ = new QListWidget(this);
    ocorrencias_->setMaximumHeight(110);
    layout->addWidget(ocorrencias_);
    b_processa = new QPushButton(QStringLiteral("&Processa Retorno"), this);
    // Disabled until setProcessaHabilitado allows it, as there is nothing to count before a
    // reading.
    b_processa->setEnabled(false);
    b_processa->setToolTip(QStringLiteral("Conta os pagamentos do retorno lido. A baixa dos títulos é feita pelo "
                                          "sistema hospedeiro da empresa, não por este hospedeiro de demonstração."));
    layout->addWidget(b_processa, 0, Qt::AlignRight);
    resize(1000, 500);

    connect(escolhe, &QPushButton::clicked, this, &ReturnWindow::escolheArquivo);
    connect(ler, &QPushButton::clicked, this, &ReturnWindow::lerRetorno);
    connect(b_processa, &QPushButton::clicked, this,
            [this] { QMessageBox::information(this, windowTitle(), ResumoProcessamento()); });
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { mostraOcorrencias(row); });
}

ReturnWindow::~ReturnWindow()
{
    // The helpers go first because they refer to the database. Detach then lets go of the
    // connection, which belongs to the caller of the constructor.
    ocorrencia_.reset();
    localiza_.reset();
    database_->Detach();
}

QString ReturnWindow::arquivoRetorno() const
{
    return Edit2->text();
}

void ReturnWindow::esvaziaRetorno()
{
    // The count and the warnings are cleared with the rows, so that nothing from an earlier file
    // stands beside the rows of the next one.
    Q_Retorno.EmptyTable();
    setDetalhesSemPagamento(0);
    setAvisos({});
}

namespace {

// The writers of a row's columns: a column left null is a null value.
void put(DataSet::PackedWriter &w, const std::optional<qint64> &v)
{
    v ? w.integer(*v) : w.null();
}

void put(DataSet::PackedWriter &w, const std::optional<Currency> &v)
{
    v ? w.currency(*v) : w.null();
}

void put(DataSet::PackedWriter &w, const std::optional<DateTime> &v)
{
    v ? w.dateTime(*v) : w.null();
}

template <int W>
void put(DataSet::PackedWriter &w, const TextColumn<W> &v)
{
    v.isNull() ? w.null() : w.text(v.view());
}

// A row's values in the order of Columns, written into the dataset's record.
void pack(const ReturnRow &row, DataSet::PackedWriter &w)
{
    // The lambda is generic, so the put for each column is chosen at compile time from the
    // column's type. A column of a new kind needs a put overload of its own.
    ReturnRow::forEachColumn(row, [&w](const auto &column) { put(w, column); });
}

} // namespace

void ReturnWindow::gravaRetorno(const ReturnRow &row)
{
    // The callback offers exactly one row: the first call packs it, sets posted and returns true,
    // and a second call returns false to end the append.
    bool posted = false;
    Q_Retorno.AppendPacked(
        [&](DataSet::PackedWriter &w) {
            if (posted)
                return false;
            pack(row, w);
            return posted = true;
        },
        1);
}

// The rows of a reading held in one go: each packed on the thread that made
// it, by a writer of the dataset kept in the row's place, then appended in
// order.
std::size_t ReturnWindow::gravaRetornos(const FonteRetornos &fonte)
{
    // Runs on the thread that made the row, so it touches only that row's own writer. The writer
    // is created the first time its place is used and kept afterwards; begin() starts a fresh
    // record in it.
    const auto guarda = [this](std::optional<DataSet::PackedWriter> &writer, const ReturnRow &row) {
        if (!writer)
            writer.emplace(Q_Retorno);
        writer->begin();
        pack(row, *writer);
    };
    RetornosFeitos<std::optional<DataSet::PackedWriter>, decltype(guarda)> feitos(fonte, guarda);
    Q_Retorno.AppendWritten(
        [&]() -> DataSet::PackedWriter * {
            // proximo() gives the next finished place, or null at the end, which is passed on to
            // stop the append. The double dereference goes through the pointer and then the
            // optional to reach the writer itself.
            std::optional<DataSet::PackedWriter> *writer = feitos.proximo();
            return writer ? &**writer : nullptr;
        },
        fonte.quantos);
    return feitos.postados();
}

void ReturnWindow::primeiroRetorno()
{
    Q_Retorno.First();
}

void ReturnWindow::setLegenda(const QString &caption)
{
    Label8->setText(caption);
}

void ReturnWindow::setProcessaHabilitado(bool enabled)
{
    b_processa->setEnabled(enabled);
}

void ReturnWindow::setDetalhesSemPagamento(int quantidade)
{
    // 1 takes the singular sentence and other counts the plural. For 0 a text is set as well, but
    // the label is hidden.
    DetalhesSemPagamento = quantidade;
    semPagamento_->setText(quantidade == 1 ? QStringLiteral("1 pagamento do arquivo não corresponde a nenhum "
                                                            "pagamento da empresa e não está na lista.")
                                           : QStringLiteral("%1 pagamentos do arquivo não correspondem a nenhum "
                                                            "pagamento da empresa e não estão na lista.")
                                                 .arg(quantidade));
    semPagamento_->setVisible(quantidade > 0);
}

void ReturnWindow::setAvisos(const QStringList &avisos)
{
    Avisos = avisos;
    avisos_->setText(avisos.join(u'\n'));
    avisos_->setVisible(!avisos.isEmpty());
}

std::optional<qint64> ReturnWindow::localizaPagamento(qint64 idTituloPagarModalidade)
{
    return (*localiza_)(idTituloPagarModalidade);
}

void ReturnWindow::Mensagem(const QString &text)
{
    // Goes to standard output instead of a message box; Qt::endl flushes, so the line appears at
    // once.
    QTextStream(stdout) << "Mensagem: " << text << Qt::endl;
}

QString ReturnWindow::text() const
{
    // State lines come first, then the column names, then one line per row, with fields separated
    // by "|". A null field leaves nothing between its bars, and the text ends in a line feed,
    // which runReturnExport cuts off.
    QStringList lines;
    lines << QStringLiteral("Label8: ") + Label8->text();
    lines << QStringLiteral("TipoConfirmacao: ") + QString::number(TipoConfirmacao);
    lines << QStringLiteral("b_processa: ") +
                 (b_processa->isEnabled() ? QStringLiteral("habilitado") : QStringLiteral("desabilitado"));
    lines << QStringLiteral("Sem pagamento: ") + QString::number(DetalhesSemPagamento);
    for (const QString &aviso : Avisos)
        lines << QStringLiteral("Aviso: ") + aviso;
    QStringList names;
    for (const Column &c : Columns)
        names << QString::fromLatin1(c.name);
    lines << names.join(u'|');
    // Reading the rows moves the dataset's cursor, which a const method could not do without the
    // cast. The position is put back afterwards so the caller finds it unchanged.
    auto &table = const_cast<MemTable &>(Q_Retorno);
    const int current = table.RecNo();
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (int i = 0; i < table.FieldCount(); ++i)
            values << fieldText(table.Fields(i));
        lines << values.join(u'|');
    }
    // Record numbers start at 1; without a current record there is no position to go back to.
    if (current > 0)
        table.SetRecNo(current);
    return lines.join(u'\n') + u'\n';
}

QString ReturnWindow::ResumoProcessamento() const
{
    int confirmados = 0, rejeitados = 0, abertos = 0;
    auto &table = const_cast<MemTable &>(Q_Retorno);
    const int current = table.RecNo();
    for (table.First(); !table.Eof(); table.Next()) {
        const QString situacao = table.FieldByName(QStringLiteral("SITUACAO")).AsString();
        // The nested conditional yields one of the three counters itself, which ++ then raises.
        // Rows with "OK", "REJEITADO" and an empty SITUACAO give 1, 1 and 1; any text other than
        // the first two counts as without situation.
        ++(situacao == QLatin1String("OK") ? confirmados : situacao == QLatin1String("REJEITADO") ? rejeitados : abertos);
    }
    if (current > 0)
        table.SetRecNo(current);
    return QStringLiteral("Retorno lido: %1 pagamento(s) confirmado(s), %2 rejeitado(s) e %3 sem situação.\n"
                          "Este hospedeiro de demonstração não dá baixa nos títulos: o processamento do retorno "
                          "é feito pelo sistema hospedeiro da empresa.")
        .arg(confirmados)
        .arg(rejeitados)
        .arg(abertos);
}

void ReturnWindow::escolheArquivo()
{
    const QString file = Dialogs::OpenFileName(QStringLiteral("Arquivo de retorno"), QString(), Edit2->text());
    // An empty name means that no file was chosen, so the path already typed is kept.
    if (!file.isEmpty())
        Edit2->setText(file);
}

void ReturnWindow::lerRetorno()
{
    const QString problema = ProblemaArquivoRetorno(Edit2->text());
    if (!problema.isEmpty()) {
        // The old rows are removed and the grid redrawn before the warning, because the box blocks
        // and would otherwise stand over the rows of the previous file.
        esvaziaRetorno();
        mostraRetorno();
        QMessageBox::warning(this, windowTitle(), problema);
        return;
    }
    // The export takes the address of a pointer of the interface's type, so this needs a variable
    // of that type.
    TF_Processar_Retorno *janela = this;
    try {
        export_(&janela);
    } catch (const Abort &) {
    } catch (const std::exception &e) {
        QMessageBox::critical(this, windowTitle(), QString::fromUtf8(e.what()));
    }
    // Reached after a failure too, so the grid shows whatever rows the dataset holds at that
    // point.
    mostraRetorno();
}

void ReturnWindow::mostraRetorno()
{
    // The rows must exist before they are filled, because QTableWidget does not take an item for a
    // row outside its range.
    grid_->setRowCount(Q_Retorno.RecordCount());
    int row = 0;
    for (Q_Retorno.First(); !Q_Retorno.Eof(); Q_Retorno.Next(), ++row)
        for (int c = 0; c < Q_Retorno.FieldCount(); ++c)
            grid_->setItem(row, c, new QTableWidgetItem(fieldText(Q_Retorno.Fields(c))));
    // The loop leaves the dataset past its last row, so it is put back on the first.
    Q_Retorno.First();
    grid_->resizeColumnsToContents();
    // With no rows there is no cell to select, so the occurrences of the last reading are cleared
    // directly.
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    else
        ocorrencias_->clear();
}

void ReturnWindow::mostraOcorrencias(int row)
{
    ocorrencias_->clear();
    if (row < 0)
        return;
    // Grid rows count from 0 and records from 1, so grid row 0 is record 1. This holds only while
    // the grid keeps the dataset's order; sorting it would show another payment's occurrences.
    Q_Retorno.SetRecNo(row + 1);
    const Field &banco = Q_Retorno.FieldByName(QStringLiteral("CODIGO_BANCO"));
    for (int i = 1; i <= 5; ++i) {
        const Field &codigo = Q_Retorno.FieldByName(QStringLiteral("IR%1").arg(i));
        // An empty place is skipped and does not end the loop: with IR1 and IR3 filled and IR2
        // null, both codes are listed.
        if (codigo.IsNull())
            continue;
        QString descricao;
        // The descriptions are stored per bank, so without the file's bank code there is nothing
        // to look up and the code is shown alone.
        if (!banco.IsNull()) {
            // The query may still be open from the previous code; it is closed before the
            // parameters change and opened again to run with the new ones.
            ocorrencia_->Close();
            ocorrencia_->ParamByName(QStringLiteral("codigo_banco")).SetAsLargeInt(banco.AsLargeInt());
            ocorrencia_->ParamByName(QStringLiteral("digito_bancario")).SetAsString(codigo.AsString());
            ocorrencia_->Open();
            if (!ocorrencia_->IsEmpty())
                descricao = ocorrencia_->Fields(0).AsString();
        }
        // A code "XX" described as "Pago" is shown as "XX - Pago"; one without a description
        // appears as just "XX".
        ocorrencias_->addItem(descricao.isEmpty() ? codigo.AsString() : codigo.AsString() + QStringLiteral(" - ") + descricao);
    }
}

QString runReturnExport(const HostExportCall &call)
{
    const auto proc = reinterpret_cast<ReturnExportProc>(call.library.symbol(call.name));
    if (!proc)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(call.name));
    ReturnWindow window(call.connection, proc);
    window.setWindowTitle(QStringLiteral("Processar Retorno (%1)").arg(call.name));
    const QString file = call.arguments.value(QStringLiteral("arquivo"));
    // Without a file the window is shown and the user does the reading, so the result only says
    // that it was closed. With a file the window is not shown, and its contents are returned as
    // text.
    if (file.isEmpty()) {
        window.exec();
        return QStringLiteral("%1: janela fechada.").arg(call.name);
    }
    const QString problema = ProblemaArquivoRetorno(file);
    // Thrown for the caller to report, where lerRetorno shows a box for the same problem.
    if (!problema.isEmpty())
        throw Exception(problema);

    window.setEchoMessages(true);
    // arquivoRetorno() returns this box's text, so the path must be in place before the export
    // runs.
    window.Edit2->setText(file);
    TF_Processar_Retorno *janela = &window;
    proc(&janela);
    // Drops the final line feed that text() adds.
    return window.text().chopped(1);
}
