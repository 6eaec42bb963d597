/*
 * Lets the library print an invoice's boletos and duplicatas on a matrix printer, by handing it
 * host objects that answer its questions from PostgreSQL. Each run function finds the exported
 * symbol, settles the invoice number, builds the objects on the caller's connection and passes
 * them by pointer. The library then calls back into them for rows, statements and printing. The
 * printer object records the result of each job it closes or sends, so that after the call the run
 * function can list the collected messages followed by where each job went.
 */
#include "host/BoletoMatricial.h"

#include "host/HostLibrary.h"
#include "foundation/Extenso.h"
#include "foundation/QueryHospedeira.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QDeadlineTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <libpq-fe.h>

namespace {

// The host's boleto statement: one row per title of the invoice, in title
// order, with the first of the numbers it reserved for them. The numbers of
// all the titles are taken at once on the numbering row (locked until the
// statement ends), never above a number a title already carries, so two
// hosts printing at the same moment never share a number.
constexpr const char *SqlBoletos = R"(
WITH linhas AS (
SELECT tr.sequencial_titulo_receber, tr.numero_titulo, tr.data_emissao, tr.data_vencimento,
       tr.valor                                              AS valor,
       ROUND(tr.mora_diaria / NULLIF(tr.valor, 0), 8)        AS mora,
       tr.mora_diaria, tr.desconto                                  AS valor_desconto, tr.data_desconto,
       20.00                                                        AS valor_minimo_boleto,
       2.50                                                         AS taxa_adicional,
       e.cnpj,
       UPPER(c.razao_social) || ' - ' || c.cgc                      AS nome_cgc_cliente,
       c.razao_social, c.cgc                                        AS cnpj_cliente,
       c.endereco || COALESCE(', ' || c.numero, '') AS endereco, c.bairro, c.cep, c.cidade, c.uf,
       c.codigo_cliente || '/' || tr.codigo_representante           AS codigo_cliente_representante,
       c.codigo_cliente, tr.codigo_representante,
       ec.observacao                                                AS observacao_especie
  FROM kavro_mat.nota_saida nf
  JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber
  JOIN kavro_fin.cliente c ON c.codigo_cliente = tr.codigo_cliente
  JOIN kavro_fis.empresa e ON e.codigo_empresa = nf.codigo_empresa
  LEFT JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = tr.id_especie_cobranca
 WHERE nf.nota_saida = $1::numeric),
reserva AS (
UPDATE kavro_fin.numeracao_boleto_matricial n
   SET ultimo_numero = GREATEST(n.ultimo_numero,
                                (SELECT COALESCE(MAX(CASE WHEN t2.numero_titulo_banco ~ '^[0-9]{1,15}$'
                                                          THEN t2.numero_titulo_banco::numeric END), 0)
                                   FROM kavro_fin.titulo_receber t2))
                       + (SELECT count(*) FROM linhas)
 WHERE n.id = 1
RETURNING n.ultimo_numero)
SELECT (SELECT ultimo_numero FROM reserva) - (SELECT count(*) FROM linhas) + 1 AS numero_primeiro_boleto, linhas.*
  FROM linhas
 ORDER BY linhas.sequencial_titulo_receber)";

// The host's duplicata statement, open for the library's invoice filter.
constexpr const char *SqlDuplicatas = R"(
SELECT nf.nota_saida, nf.data_emissao, tr.sequencial_titulo_receber, tr.numero_titulo, tr.data_vencimento,
       tr.valor AS valor, c.razao_social, c.endereco || COALESCE(', ' || c.numero, '') AS endereco,
       c.cidade AS descricao, c.uf, c.cep, c.cgc, c.inscricao_estadual
  FROM kavro_mat.nota_saida nf
  JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = rel.sequencial_titulo_receber
  JOIN kavro_fin.cliente c ON c.codigo_cliente = nf.codigo_cliente
 WHERE tr.situacao_duplicata IS NOT NULL
   AND tr.data_baixa IS NULL)";

// Runs a statement with at most one parameter ($1) on the host's connection.
void exec(pg_conn *connection, const char *sql, const QString &parameter = {})
{
    // The values array only points into this buffer, so it has to stay alive until PQexecParams
    // returns.
    const QByteArray p = parameter.toUtf8();
    const char *values[] = {p.constData()};
    // A null parameter means the statement has no $1, so the count sent is 0. An empty but
    // non-null string still counts as a parameter and is sent as empty text.
    PGresult *r = PQexecParams(connection, sql, parameter.isNull() ? 0 : 1, nullptr, values, nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    // The message belongs to the result and is freed with it, so it is copied before PQclear.
    // Clearing before the status test also keeps the throw below from leaking the result.
    const QString error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw Exception(QStringLiteral("Erro do hospedeiro: %1").arg(error));
}

// The invoice of --nota; a host with a screen asks for it when none was given.
QString notaSaida(const HostExportCall &call, const QString &oQue)
{
    // Takes the number from the arguments first and asks only when that is empty and there is a
    // screen. Either way the text passes the same checks below, so callers receive one to nine
    // digits without blanks, or an exception.
    QString nota = call.arguments.value(QStringLiteral("nota"));
    if (nota.isEmpty() && hostHasScreen()) {
        QInputDialog pergunta;
        pergunta.setWindowTitle(call.name);
        pergunta.setLabelText(QStringLiteral("Nota de saída (%1):").arg(oQue));
        pergunta.setTextValue(QStringLiteral("4711"));
        // Wide enough to read the export's name in its title bar.
        QFont titulo = pergunta.font();
        // The width is measured in bold so that a title bar drawn in a bold font still shows the
        // whole name.
        titulo.setBold(true);
        // The dialog's layout sets its own minimum size from its fields: the
        // field is what takes the width.
        const int largura = Form::LarguraTitulo(call.name, titulo);
        pergunta.setMinimumWidth(largura);
        // QInputDialog has no accessor for its line edit, so the field is found among the dialog's
        // children.
        for (QLineEdit *campo : pergunta.findChildren<QLineEdit *>()) {
            campo->setMinimumWidth(largura - 2 * pergunta.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) - 8);
            // An invoice number: digits only, as every numeric field.
            campo->setValidator(new NumeroDaColuna(campo, 9, 0));
        }
        // Cancelling leaves through Abort; returning an empty text instead would end in the error
        // below that asks for --nota.
        if (pergunta.exec() != QDialog::Accepted)
            throw Abort();
        nota = pergunta.textValue();
    }
    // Reached with an empty text when a run without a screen got no number, and also when the
    // dialog was accepted blank.
    if (nota.trimmed().isEmpty())
        throw Exception(QStringLiteral("Informe a nota de saída dos %1 com --nota N.").arg(oQue));
    // Checked here, so the database never reads a text as a number.
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,9}$"));
    // Matched after trimming: " 4711 " passes, while "47a", "-5" and a number of ten digits are
    // refused.
    if (!numero.match(nota.trimmed()).hasMatch())
        throw Exception(QStringLiteral("A nota de saída dos %1 deve ser um número: %2").arg(oQue, nota.trimmed()));
    return nota.trimmed();
}

// An unset variable and one holding only blanks both come back empty, so callers need a single
// isEmpty() test.
QString setting(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

} // namespace

// Only keeps the connection and the number; no statement runs until Open(). The connection stays
// the caller's and must outlive this object.
HostDataSetBoleto::HostDataSetBoleto(pg_conn *connection, const QString &notaSaida)
    : connection_(connection), notaSaida_(notaSaida)
{
}

// Runs the statement and copies its rows into memory, so First(), Next() and Eof() never touch the
// database. Each successful run reserves numbers again: if the highest number so far is 100 and
// the invoice has three titles, the numbering row becomes 103 and numero_primeiro_boleto is 103 -
// 3 + 1 = 101. Calling it twice therefore takes two blocks. An invoice without titles gives no
// rows, and Eof() is true at once.
void HostDataSetBoleto::Open()
{
    const QByteArray nota = notaSaida_.toUtf8();
    const char *values[] = {nota.constData()};
    PGresult *r = PQexecParams(connection_, SqlBoletos, 1, nullptr, values, nullptr, nullptr, 0);
    // On failure the exception leaves before rows_ is touched, so rows from an earlier Open() stay
    // as they were.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const QString error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        throw Exception(QStringLiteral("Não foi possível ler os boletos da nota %1: %2").arg(notaSaida_, error));
    }
    rows_.clear();
    for (int l = 0; l < PQntuples(r); ++l) {
        RegistroDados row;
        // A NULL column is not set in the row at all, which keeps it distinct from an empty text.
        for (int c = 0; c < PQnfields(r); ++c)
            if (!PQgetisnull(r, l, c))
                row.set(QString::fromUtf8(PQfname(r, c)), QString::fromUtf8(PQgetvalue(r, l, c)));
        rows_.append(row);
    }
    PQclear(r);
    // Set only once all rows are loaded, so a first Open() that fails leaves Active() false.
    active_ = true;
    current_ = 0;
}

// The queue wins when both settings are filled in. With neither, the destination stays as the base
// class set it.
HostImpressoraMatricial::HostImpressoraMatricial(bool scripted) : scripted_(scripted)
{
    if (!setting("VALTRINO_IMPRESSORA_MATRICIAL").isEmpty())
        setDestination(MatrixDestination::queue(setting("VALTRINO_IMPRESSORA_MATRICIAL")));
    else if (!setting("VALTRINO_IMPRESSORA_MATRICIAL_PASTA").isEmpty())
        setDestination(MatrixDestination::folder(setting("VALTRINO_IMPRESSORA_MATRICIAL_PASTA")));
}

bool HostImpressoraMatricial::setup()
{
    return scripted_ ? true : EscpMatrixPrinter::setup();
}

// Keeps a copy of the base class's result, because jobPlaces() needs its path or job id after the
// library has finished printing.
RawJobResult HostImpressoraMatricial::close()
{
    jobs_.append(EscpMatrixPrinter::close());
    return jobs_.last();
}

RawJobResult HostImpressoraMatricial::sendRaw(const QByteArray &bytes, const QString &title)
{
    jobs_.append(EscpMatrixPrinter::sendRaw(bytes, title));
    return jobs_.last();
}

// A result that carries a path is answered at once. Otherwise the queue's device is looked up, and
// every step that fails there falls through to the text with the job id and queue name.
QString HostImpressoraMatricial::jobPlace(const RawJobResult &job) const
{
    if (!job.path.isEmpty())
        return job.path;
    // lpstat -v QUEUE: "device for QUEUE: arquivo:/folder".
    QProcess lpstat;
    // The arguments go as a list, without a shell, so a queue name with unusual characters stays
    // one argument.
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), destination().name});
    if (lpstat.waitForFinished(10000) && lpstat.exitCode() == 0) {
        const QString out = QString::fromLocal8Bit(lpstat.readAllStandardOutput());
        const qsizetype at = out.indexOf(QStringLiteral("arquivo:"));
        if (at >= 0) {
            // Skips the 8 characters of "arquivo:" and reads to the end of that line. With
            // "arquivo:/folder" and job id "mat-12" the file looked for is /folder/mat-12.prn.
            const QString folder = out.mid(at + 8).section(u'\n', 0, 0).trimmed();
            const QString file = QDir(folder).filePath(job.jobId + QStringLiteral(".prn"));
            // The spooler works on its own time, so the file may appear only after the job was
            // accepted. It is looked for every 50 ms, for up to ten seconds.
            const QDeadlineTimer deadline(10000);
            while (!QFileInfo::exists(file) && !deadline.hasExpired())
                QThread::msleep(50);
            if (QFileInfo::exists(file))
                return file;
        }
    }
    return QStringLiteral("trabalho %1 da fila %2").arg(job.jobId, destination().name);
}

// Can block for each queue job, up to ten seconds on lpstat and ten more on the file, so it
// belongs after the printing is done.
QStringList HostImpressoraMatricial::jobPlaces() const
{
    QStringList places;
    for (const RawJobResult &job : jobs_)
        places << jobPlace(job);
    return places;
}

// Prepares all the library may ask for before the export is called: the two queries on the adopted
// connection, then the selection rows of this invoice.
HostFaturamento::HostFaturamento(pg_conn *connection, const QString &notaSaida)
    : connection_(connection), notaSaida_(notaSaida), database_(std::make_unique<Database>()),
      extenso_(std::make_unique<TExtenso>())
{
    database_->Adopt(connection);
    // Both queries refer to *database_. Its member is declared before theirs, so it is destroyed
    // after them; keep that order in the class.
    duplicata_ = std::make_unique<QueryHospedeira>(*database_);
    observacao_ = std::make_unique<QueryHospedeira>(*database_);
    // The host's selection: the invoice (key 0) and its titles (key 2).
    exec(connection, "DELETE FROM kavro.clausula_in WHERE chave IN (0, 2)");
    // Comes after the delete, so a second invoice on the same connection replaces the selection
    // instead of adding to it. An unknown invoice inserts no row and raises no error.
    exec(connection,
         "INSERT INTO kavro.clausula_in (chave, numero) "
         "SELECT 0, sequencial_nota_saida FROM kavro_mat.nota_saida WHERE nota_saida = $1::numeric",
         notaSaida);
    exec(connection,
         "INSERT INTO kavro.clausula_in (chave, numero) "
         "SELECT 2, rel.sequencial_titulo_receber FROM kavro_mat.nota_saida nf "
         "JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_nota_saida = nf.sequencial_nota_saida "
         "WHERE nf.nota_saida = $1::numeric",
         notaSaida);
}

// Defined here because the header only forward-declares the types held by unique_ptr, and
// destroying them needs their full definitions.
HostFaturamento::~HostFaturamento() = default;

TQueryHospedeiro &HostFaturamento::Q_Duplicata()
{
    return *duplicata_;
}

TQueryHospedeiro &HostFaturamento::Q_Observacao()
{
    return *observacao_;
}

// The statement is plain ASCII, so fromLatin1 is enough; accented text added to it would need
// fromUtf8.
QString HostFaturamento::SQLBaseDuplicata() const
{
    return QString::fromLatin1(SqlDuplicatas);
}

QString HostFaturamento::SQLDuplicataAlternativa() const
{
    return QString::fromLatin1(SqlDuplicatas);
}

// Counts the invoices that share this invoice's romaneio, itself included: three invoices on one
// romaneio give 3. An invoice with no romaneio gives 0, since NULL never matches in the join.
double HostFaturamento::QuantidadeRomaneio()
{
    const QByteArray nota = notaSaida_.toUtf8();
    const char *values[] = {nota.constData()};
    PGresult *r = PQexecParams(connection_,
                               "SELECT COUNT(*) FROM kavro_mat.nota_saida s JOIN kavro_mat.nota_saida nf "
                               "ON nf.sequencial_romaneio = s.sequencial_romaneio WHERE s.nota_saida = $1::numeric",
                               1, nullptr, values, nullptr, nullptr, 0);
    // A failed query counts as 0 instead of raising an error. Row 0 can be read without a check
    // because COUNT without grouping returns exactly one row.
    const double quantidade = PQresultStatus(r) == PGRES_TUPLES_OK ? QString::fromLatin1(PQgetvalue(r, 0, 0)).toDouble() : 0;
    PQclear(r);
    return quantidade;
}

QString HostFaturamento::ValorPorExtenso(double valor)
{
    return extenso_->GetExtenso(valor);
}

// The symbol is looked up first, so a library without this export is reported before the clerk is
// asked for an invoice.
QString runDuplicataMatricialExport(const HostExportCall &call)
{
    const auto proc = reinterpret_cast<DuplicataMatricialExportProc>(call.library.symbol(call.name));
    if (!proc)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(call.name));
    HostFaturamento janela(call.connection, notaSaida(call, QStringLiteral("duplicatas")));
    // The export takes the address of a base-class pointer. The variable is needed because a
    // pointer to a HostFaturamento pointer does not convert to that type.
    TF_Faturamento *pJanela = &janela;
    proc(&pJanela);
    QStringList linhas = janela.messages;
    for (const QString &place : janela.impressora.jobPlaces())
        linhas << QStringLiteral("Duplicatas impressas: %1").arg(place);
    return linhas.join(u'\n');
}

QString runBoletoMatricialExport(const HostExportCall &call)
{
    const auto proc = reinterpret_cast<BoletoMatricialExportProc>(call.library.symbol(call.name));
    if (!proc)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(call.name));
    // Open() is not called here, so no boleto numbers are reserved until it is called on the
    // dataset during the export.
    HostDataSetBoleto dados(call.connection, notaSaida(call, QStringLiteral("boletos")));
    HostImpressoraMatricial impressora(!hostHasScreen());
    TDataSetBoleto *pDados = &dados;
    MatrixPrinter *pImpressora = &impressora;
    proc(&pDados, &pImpressora);
    // Read after the call has returned: the messages collected meanwhile come first, then one line
    // for each job.
    QStringList linhas = dados.messages;
    for (const QString &place : impressora.jobPlaces())
        linhas << QStringLiteral("Boletos impressos: %1").arg(place);
    return linhas.join(u'\n');
}
