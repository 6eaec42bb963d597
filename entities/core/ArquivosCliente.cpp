/*
 * Moves customer files between disk and database: one side reads a file and stores it through a
 * caller's statement, the other writes stored bytes out and opens them. Failures surface as
 * exceptions.
 */
#include "entities/core/ArquivosCliente.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <QFile>
#include <QStringDecoder>

QByteArray LeArquivoCliente(const QString &Caminho)
{
    QFile f(Caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(Caminho, f.errorString()));
    return f.readAll();
}

QString TextoDoArquivo(const QByteArray &Conteudo)
{
    if (Conteudo.contains('\0'))
        return {};
    // The decoder keeps an error state, so one invalid sequence discards the whole text instead of
    // storing replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(Conteudo);
    return utf8.hasError() ? QString() : texto;
}

void GravaArquivoCliente(const char *Sql, const std::vector<std::pair<const char *, Variant>> &Binds)
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(Sql));
    for (const auto &[nome, valor] : Binds) {
        Param &p = q.ParamByName(QLatin1String(nome));
        // Bytes are bound as a blob; other values keep their own type.
        if (valor.type() == Variant::Type::Bytes)
            p.SetAsBlob(valor.toBytes());
        else
            p.SetValue(valor);
    }
    // A transaction already open stays the caller's to commit or roll back, even on error.
    const bool propria = !db->InTransaction();
    if (propria)
        db->StartTransaction();
    try {
        q.ExecSQL();
        if (propria)
            db->Commit();
    } catch (...) {
        // Asked again because the failure may come after the transaction has ended.
        if (propria && db->InTransaction())
            db->Rollback();
        throw;
    }
}

void AbreArquivoCliente(const QString &NomeArmazenado, const QByteArray &Conteudo)
{
    // Written first, so a refusal leaves the file there.
    const QString caminho = GravaArquivoPrivado(NomeArmazenado, Conteudo);
    if (!AbreArquivo(caminho))
        throw Exception(QStringLiteral("O arquivo \"%1\" não é um documento e não será aberto.").arg(NomeArmazenado));
}
