#include "host/PaymentWindow.h"

#include "host/HostLibrary.h"
#include "host/PaymentWindowSql.h"
#include "payments/remittance/ValidaDocumento.h"
#include "platform/types/Exception.h"

#include <libpq-fe.h>

#include <QTextStream>

namespace {

// The first row of a statement with one text parameter, columns upper-cased
// as the product reads them; empty when there is no row.
HostRow PrimeiraLinha(pg_conn *conn, const char *sql, const QString &parametro)
{
    const QByteArray valor = parametro.toUtf8();
    const char *valores[] = {valor.constData()};
    PGresult *r = PQexecParams(conn, sql, 1, nullptr, valores, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const QString erro = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        throw Exception(u"Problemas ao ler o pagamento eletrônico!\n"_qs + erro);
    }
    HostRow linha;
    if (PQntuples(r) > 0)
        for (int c = 0; c < PQnfields(r); ++c)
            if (!PQgetisnull(r, 0, c))
                linha.insert(QString::fromUtf8(PQfname(r, c)).toUpper(), QString::fromUtf8(PQgetvalue(r, 0, c)));
    PQclear(r);
    return linha;
}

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
    bool numero = false;
    sequencialPagamento.toLongLong(&numero);
    if (!connection || !numero)
        throw Exception(u"Informe o número do pagamento eletrônico: --lote N"_qs);
    pagamento_ = PrimeiraLinha(connection, SqlPagamento, sequencialPagamento);
    if (pagamento_.isEmpty())
        throw Exception(u"Pagamento eletrônico %1 não encontrado!"_qs.arg(sequencialPagamento));
    parametro_ = PrimeiraLinha(connection, SqlParametro, pagamento_.value(u"SEQUENCIAL_CONTA_CORRENTE"_qs));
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

bool HostPaymentCarrier::Mensagem(const QString &texto)
{
    mensagens << QString(texto).replace(u'\r', u'\n');
    return true;
}

bool HostPaymentCarrier::Inconsistencias(const QStringList &linhas)
{
    inconsistencias << linhas;
    return true;
}

QString runPaymentFileExport(const HostExportCall &call)
{
    HostPaymentWindow janela(call.connection, call.arguments.value(u"lote"_qs));
    TF_Enviar_Pagamento_Banco *variavel = &janela;
    HostPaymentCarrier senha;
    auto exportacao = reinterpret_cast<PaymentFileExportProc>(call.library.symbol(call.name));
    if (!exportacao)
        throw Exception(u"A biblioteca não exporta %1."_qs.arg(call.name));
    try {
        exportacao(&variavel, &senha);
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
        throw Exception(e.message());
    }
    const QString gerado = senha.mensagens.filter(u" gerado !"_qs).value(0);
    if (gerado.isEmpty())
        throw Exception(senha.mensagens.join(u'\n'));
    return gerado;
}
