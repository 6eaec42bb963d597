#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

// The MDF-e rows as a test found them, put back at its end: the tests send,
// close, cancel and change the demo MDF-e of db/846, and the tests of one
// binary share their database. The copies are temporary tables of the
// test's connection.
class CopiaTabelasMDFe
{
public:
    explicit CopiaTabelasMDFe(Database &db) : db_(db)
    {
        for (const QString &t : Tabelas())
            executa(QStringLiteral("CREATE TEMP TABLE copia_%1 AS TABLE kavro_fis.%1").arg(t));
    }

    void restaura()
    {
        // The children go with their MDF-e.
        executa(QStringLiteral("DELETE FROM kavro_fis.mdfe"));
        for (const QString &t : Tabelas())
            executa(QStringLiteral("INSERT INTO kavro_fis.%1 SELECT * FROM copia_%1").arg(t));
        for (const QString &t : Tabelas())
            executa(QStringLiteral("DROP TABLE copia_%1").arg(t));
    }

private:
    // Parents before children.
    static QStringList Tabelas()
    {
        return {QStringLiteral("mdfe"),           QStringLiteral("mdfe_documento"),         QStringLiteral("mdfe_motorista"),
                QStringLiteral("mdfe_lacre"),     QStringLiteral("mdfe_ciot"),              QStringLiteral("mdfe_contratante"),
                QStringLiteral("mdfe_vale_pedagio"), QStringLiteral("mdfe_seguro"),         QStringLiteral("mdfe_seguro_averbacao"),
                QStringLiteral("mdfe_pagamento_frete"), QStringLiteral("mdfe_componentes_pag_frete"),
                QStringLiteral("mdfe_pagamento_prazo"), QStringLiteral("mdfe_local_carregamento"), QStringLiteral("mdfe_uf_percurso")};
    }
    void executa(const QString &sql)
    {
        Query q(db_);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    Database &db_;
};
