/*
 * Runs a library's payment-file export for one batch, chosen from a list on screen or named by the
 * lote argument. runPaymentFileExport drives it: the dialog or the command line yields the batch
 * number with the situation and file name expected, HostPaymentWindow reads the batch and its
 * account's parameters over libpq, and the export found by name receives that window and a
 * carrier. The carrier answers the library's questions and brings back messages, findings and
 * Resultado, from which a text run returns or throws. The connection comes from the caller and is
 * not closed here.
 */
#include "host/PaymentWindow.h"

#include "host/HostLibrary.h"
#include "host/PaymentWindowSql.h"
#include "foundation/ValidaDocumento.h"
#include "platform/types/Currency.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/ui/Dialogs.h"

#include <libpq-fe.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The first row of a statement with one text parameter, columns upper-cased
// as the product reads them; empty when there is no row.
RegistroDados PrimeiraLinha(pg_conn *conn, const char *sql, const QString &parametro)
{
    // valores only points into this buffer, so it needs a name that lives until PQexecParams has
    // returned.
    const QByteArray valor = parametro.toUtf8();
    const char *valores[] = {valor.constData()};
    PGresult *r = PQexecParams(conn, sql, 1, nullptr, valores, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        // The message text belongs to the result, so it is copied before PQclear; the clear comes
        // before the throw because nothing else would free r.
        const QString erro = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        throw Exception(u"Problemas ao ler o pagamento eletrônico!\n"_qs + erro);
    }
    RegistroDados linha;
    // Only row 0 is read, even if the query finds more. A null column is not set in the record at
    // all, rather than stored as empty text.
    if (PQntuples(r) > 0)
        for (int c = 0; c < PQnfields(r); ++c)
            if (!PQgetisnull(r, 0, c))
                linha.set(QString::fromUtf8(PQfname(r, c)), QString::fromUtf8(PQgetvalue(r, 0, c)));
    PQclear(r);
    return linha;
}

// The cast makes the text parameter compare as a number, so "007" finds batch 7. A batch of
// another TIPO gives no row and is reported as not found.
const char *const SqlPagamento = R"(SELECT P.*
  FROM KAVRO_FIN.V_PAGAMENTO_ELETRONICO P
 WHERE P.SEQUENCIAL_PAGAMENTO = $1::numeric
   AND P.TIPO = 'E')";

const char *const SqlParametro = R"(SELECT P.*
  FROM KAVRO_FIN.V_PARAMETRO_REMESSA_PAGAMENTO P
 WHERE P.SEQUENCIAL_CONTA_CORRENTE = $1::numeric)";

} // namespace

HostPaymentWindow::HostPaymentWindow(pg_conn *connection, const QString &sequencialPagamento)
{
    // Only the success flag of the conversion matters; the query gets the original text. Empty
    // text fails too, which is how a run without a batch number ends in this message.
    bool numero = false;
    sequencialPagamento.toLongLong(&numero);
    if (!connection || !numero)
        throw Exception(u"Informe o número do pagamento eletrônico: --lote N"_qs);
    pagamento_ = PrimeiraLinha(connection, SqlPagamento, sequencialPagamento);
    if (pagamento_.isEmpty())
        throw Exception(u"Pagamento eletrônico %1 não encontrado!"_qs.arg(sequencialPagamento));
    // A missing parameter row does not stop the constructor, unlike a missing batch. This read
    // must come second, because the account number is taken from the batch's row.
    parametro_ = PrimeiraLinha(connection, SqlParametro, pagamento_.texto(u"SEQUENCIAL_CONTA_CORRENTE"_qs));
}

void HostPaymentWindow::ComoListado(const QString &situacao, const QString &nomeArquivo)
{
    // Replaces the values just read, in memory only; the database row is untouched. It has to
    // happen after construction and before the export is given the window.
    pagamento_.set(u"SITUACAO"_qs, situacao);
    pagamento_.set(u"NOME_ARQUIVO"_qs, nomeArquivo);
}

QString HostPaymentWindow::SQLArquivo() const
{
    return QString::fromUtf8(SQLArquivoPagamento);
}

QString HostPaymentCarrier::OpenDialog1(const QString &)
{
    return QString();
}

bool HostPaymentCarrier::CheckCPF1(const QString &cpf)
{
    return CpfValido(cpf);
}

bool HostPaymentCarrier::CheckCGC1(const QString &cnpj)
{
    return CnpjValido(cnpj);
}

void HostPaymentCarrier::Mensagem(const QString &texto)
{
    // Works on a copy, since replace changes the string in place. A message "a\rb" is kept as two
    // lines.
    mensagens << QString(texto).replace(u'\r', u'\n');
}

bool HostPaymentCarrier::Inconsistencias(const QStringList &linhas)
{
    // True tells the library that the findings were taken here; the screen carrier returns false
    // and stores nothing.
    inconsistencias << linhas;
    return true;
}

namespace {

// Both positions count from 0 in the SELECT list of SqlLotes, which is also the order of the
// grid's headers. A column added before them in one place must be added in the other, and these
// numbers moved.
constexpr int ColunaValorTotal = 5;
constexpr int ColunaArquivo = 6;

// The batches of one situation that the chosen export's layout writes: those
// of its bank ($2), or, for the generic FEBRABAN layout ($2 = 0), those of
// every bank set to CNAB 240; $2 = -1 lists every batch.
const char *const SqlLotes = R"(SELECT P.SEQUENCIAL_PAGAMENTO,
       P.NUMERO_PAGAMENTO,
       TO_CHAR(P.DATA_PAGAMENTO, 'DD/MM/YYYY') AS DATA_PAGAMENTO,
       P.CODIGO_BANCO,
       P.NUMERO_CONTA,
       P.VALOR_TOTAL,
       COALESCE(P.NOME_ARQUIVO, '') AS NOME_ARQUIVO
  FROM KAVRO_FIN.V_PAGAMENTO_ELETRONICO P
  LEFT JOIN KAVRO_FIN.BANCO B ON B.CODIGO_BANCO = P.CODIGO_BANCO
 WHERE P.TIPO = 'E'
   AND P.SITUACAO = $1
   AND ($2::numeric = -1
        OR P.CODIGO_BANCO = $2::numeric
        OR ($2::numeric = 0 AND B.LEIAUTE_PAGFOR = 'CNAB 240'))
 ORDER BY P.DATA_PAGAMENTO, P.SEQUENCIAL_PAGAMENTO)";

// The bank whose batches each payment-file export writes (0: the generic
// FEBRABAN CNAB 240, any bank set to it).
struct BancoDaExportacao {
    const char *exportacao;
    int banco;
};
const BancoDaExportacao BancosDasExportacoes[] = {
    {"ex_gera_pagamento_eletronico_cnab240", 0},          {"ex_gera_pagamento_eletronico_itau", 341},
    {"ex_gera_pagamento_eletronico_brasil", 1},           {"ex_gera_pagamento_eletronico_real", 356},
    {"ex_gera_pagamento_eletronico_hsbc", 399},           {"ex_gera_pagamento_eletronico_santander", 33},
    {"ex_gera_pagamento_eletronico_bradescocnab240", 237}, {"ex_gera_pagamento_eletronico_bradesco", 237},
    {"ex_gera_pagamento_eletronico_safra", 422},          {"ex_gera_pagamento_eletronico_citibank", 745},
    {"ex_gera_pagamento_eletronico_unibanco", 409},
};

// An exact, case-sensitive match: "ex_gera_pagamento_eletronico_itau" gives 341, so the list shows
// only batches of bank 341. A name not in the table gives -1, which SqlLotes takes as no filter by
// bank.
int BancoDe(const QString &exportacao)
{
    for (const BancoDaExportacao &b : BancosDasExportacoes)
        if (exportacao == QLatin1String(b.exportacao))
            return b.banco;
    return -1;
}

} // namespace

HostPaymentDialog::HostPaymentDialog(pg_conn *connection, const QString &exportName, QWidget *parent)
    : QDialog(parent), connection_(connection), banco_(BancoDe(exportName))
{
    setWindowTitle(u"Enviar Pagamento ao Banco — "_qs + exportName);
    auto *layout = new QVBoxLayout(this);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(u"Situação:"_qs, this));
    situacao_ = new QComboBox(this);
    situacao_->addItem(u"Aprovado"_qs, u"A"_qs);
    situacao_->addItem(u"Enviado"_qs, u"E"_qs);
    filtro->addWidget(situacao_);
    filtro->addStretch();
    layout->addLayout(filtro);
    grade_ = new QTableWidget(0, 7, this);
    grade_->setHorizontalHeaderLabels({u"Sequencial"_qs, u"Número"_qs, u"Data Pagamento"_qs, u"Banco"_qs, u"Conta"_qs,
                                       u"Valor Total"_qs, u"Arquivo"_qs});
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grade_);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    auto *enviar = new QPushButton(u"Enviar"_qs, this);
    auto *fechar = new QPushButton(u"Fechar"_qs, this);
    botoes->addWidget(enviar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    resize(720, 360);
    // Connected only after the items are in: the first addItem moves the index from -1 to 0 and
    // would call Atualiza while grade_ is not yet created.
    connect(situacao_, &QComboBox::currentIndexChanged, this, &HostPaymentDialog::Atualiza);
    // With no row selected the dialog stays open, so an accepted dialog has a batch number to
    // give.
    connect(enviar, &QPushButton::clicked, this, [this] {
        if (!SequencialPagamento().isEmpty())
            accept();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The first fill is asked for by hand, as the combo's own change came before the connection.
    Atualiza();
}

void HostPaymentDialog::Atualiza()
{
    const QByteArray situacao = situacao_->currentData().toString().toUtf8();
    const QByteArray banco = QByteArray::number(banco_);
    const char *valores[] = {situacao.constData(), banco.constData()};
    PGresult *r = PQexecParams(connection_, SqlLotes, 2, nullptr, valores, nullptr, nullptr, 0);
    // Emptied before the status is checked, so a failed query leaves an empty list and not the
    // batches of the situation chosen before.
    grade_->setRowCount(0);
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        grade_->setRowCount(PQntuples(r));
        for (int l = 0; l < PQntuples(r); ++l)
            for (int c = 0; c < PQnfields(r); ++c) {
                // libpq gives empty text for a null, so null cells come out blank. The total is
                // tested for null first, to keep that empty text away from the currency
                // conversion.
                QString texto = QString::fromUtf8(PQgetvalue(r, l, c));
                // The total with the Brazilian separators, whatever the server's locale.
                if (c == ColunaValorTotal && !PQgetisnull(r, l, c))
                    texto = FormatCurr(u"#,##0.00"_qs, Currency::fromString(texto));
                // setItem hands the item to the grid, which deletes it when the rows are removed.
                auto *item = new QTableWidgetItem(texto);
                if (c != ColunaArquivo)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grade_->setItem(l, c, item);
            }
    }
    PQclear(r);
    grade_->resizeColumnsToContents();
    if (grade_->rowCount() > 0)
        grade_->selectRow(0);
}

QString HostPaymentDialog::SequencialPagamento() const
{
    // currentRow() is -1 when nothing is selected. Column 0 holds the sequential number as the
    // server sent it, unformatted, so the cell's text can serve directly as the key for
    // HostPaymentWindow.
    const QTableWidgetItem *item = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), 0) : nullptr;
    return item ? item->text() : QString();
}

QString HostPaymentDialog::SituacaoListada() const
{
    return situacao_->currentData().toString();
}

QString HostPaymentDialog::NomeArquivoListado() const
{
    const QTableWidgetItem *item = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), ColunaArquivo) : nullptr;
    return item ? item->text() : QString();
}

QString HostPaymentCarrierScreen::OpenDialog1(const QString &proposto)
{
    // The library asks for another name because the proposed file exists: the
    // dialog must take a name that does not exist yet (an open dialog refuses
    // it). The library itself asks again if the chosen name exists too.
    return Dialogs::SaveFileName(u"Arquivo de remessa"_qs, u"Arquivo de remessa|*.REM;*.TXT|Todos os arquivos|*"_qs,
                                 QString(), proposto);
}

QString runPaymentFileExport(const HostExportCall &call)
{
    QString lote = call.arguments.value(u"lote"_qs);
    // A batch given on the command line wins even where there is a screen. With neither batch nor
    // screen, lote stays empty and the HostPaymentWindow constructor throws its message about
    // --lote.
    const bool tela = lote.isEmpty() && hostHasScreen();
    QString situacaoListada, nomeListado;
    if (tela) {
        HostPaymentDialog dialogo(call.connection, call.name);
        if (dialogo.exec() != QDialog::Accepted)
            throw Abort();
        lote = dialogo.SequencialPagamento();
        situacaoListada = dialogo.SituacaoListada();
        nomeListado = dialogo.NomeArquivoListado();
    }
    HostPaymentWindow janela(call.connection, lote);
    if (!tela) {
        // The command names the state it expects: a batch not yet sent, or,
        // with --reenvio, one sent in that file. A batch another clerk sent
        // since (even just before the host read its row) is then refused.
        const QString reenvio = call.arguments.value(u"reenvio"_qs).trimmed();
        // Without --reenvio, or with only blanks, the batch is expected as "A" with an empty file
        // name; with --reenvio PAG01.REM it is expected as "E" with the name PAG01.REM.
        situacaoListada = reenvio.isEmpty() ? u"A"_qs : u"E"_qs;
        nomeListado = reenvio;
    }
    janela.ComoListado(situacaoListada, nomeListado);
    // The export takes the address of a variable holding the window. That variable must have the
    // interface's pointer type, since a pointer to a HostPaymentWindow pointer does not convert.
    TF_Enviar_Pagamento_Banco *variavel = &janela;
    HostPaymentCarrierScreen senhaTela;
    HostPaymentCarrier senhaTexto;
    // Both carriers exist, and the reference picks the one whose overrides the library will reach.
    // Code below reads the results through it without asking which it is.
    HostPaymentCarrier &senha = tela ? static_cast<HostPaymentCarrier &>(senhaTela) : senhaTexto;
    auto exportacao = reinterpret_cast<PaymentFileExportProc>(call.library.symbol(call.name));
    if (!exportacao)
        throw Exception(u"A biblioteca não exporta %1."_qs.arg(call.name));
    try {
        exportacao(&variavel, &senha);
        if (tela) {
            // janela still holds the values read before the sending, so a second window reads the
            // row again to report the stored state. A screen run returns here; the test of
            // Resultado below serves text runs.
            const RegistroDados depois = HostPaymentWindow(call.connection, lote).Q_Pagamento();
            return u"Pagamento %1: situação %2, arquivo %3."_qs.arg(lote, depois.texto(u"SITUACAO"_qs),
                                                                  depois.texto(u"NOME_ARQUIVO"_qs));
        }
    } catch (const Abort &) {
        QTextStream saida(stdout);
        for (const QString &linha : senha.inconsistencias)
            saida << linha << Qt::endl;
        for (const QString &m : senha.mensagens)
            saida << m << Qt::endl;
        // The library's exception object must not outlive the library, which
        // the host unloads before it handles the error: throw the host's own.
        throw Abort();
    } catch (const Exception &e) {
        // Only the message is carried over, in an object made by the host, for the same reason as
        // in the handler above.
        throw Exception(e.message());
    }
    // A normal return of the export is not yet success; Resultado decides. The messages shown
    // during the run are preferred as the error text, and falhas is used only when there were
    // none.
    if (senha.Resultado.situacao != ResultadoEnvio::Gerado)
        throw Exception((senha.mensagens.isEmpty() ? senha.Resultado.falhas : senha.mensagens).join(u'\n'));
    return senha.mensagens.join(u'\n');
}
