#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <zip.h>

#include <utility>
#include <vector>

// Writes a zip package of the given parts, in order; a part named
// "mimetype" is stored uncompressed, as ODT asks of its first part.
inline bool GravaPacoteZip(const QString &caminho, const std::vector<std::pair<QString, QByteArray>> &partes)
{
    QFile::remove(caminho);
    int erro = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z)
        return false;
    for (const auto &[nome, dados] : partes) {
        zip_source_t *fonte = zip_source_buffer(z, dados.constData(), zip_uint64_t(dados.size()), 0);
        const zip_int64_t i = zip_file_add(z, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(fonte);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(i), nome == QStringLiteral("mimetype") ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(z) == 0;
}

inline QByteArray LeArquivoTeste(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The hand-written ODT and DOCX packages of tests/data/<pasta>: their
// parts, read from the folder, in the order a package needs.
inline std::vector<std::pair<QString, QByteArray>> PartesOdt(const QString &pasta)
{
    return {{QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text")},
            {QStringLiteral("META-INF/manifest.xml"), LeArquivoTeste(pasta + QStringLiteral("/manifest.xml"))},
            {QStringLiteral("content.xml"), LeArquivoTeste(pasta + QStringLiteral("/content.xml"))}};
}

inline std::vector<std::pair<QString, QByteArray>> PartesDocx(const QString &pasta)
{
    return {{QStringLiteral("[Content_Types].xml"), LeArquivoTeste(pasta + QStringLiteral("/content_types.xml"))},
            {QStringLiteral("_rels/.rels"), LeArquivoTeste(pasta + QStringLiteral("/rels.xml"))},
            {QStringLiteral("word/document.xml"), LeArquivoTeste(pasta + QStringLiteral("/document.xml"))}};
}
