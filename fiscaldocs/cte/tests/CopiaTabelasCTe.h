#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

// The CT-e rows as a test found them, put back at its end: the tests send,
// resolve and change the demo CT-e of db/838 and db/844, and the tests of one
// binary share their database. The copies are temporary tables of the test's
// connection. The trip orders are not deleted with the CT-e: the CT-e each
// names is put back.
class CopiaTabelasCTe
{
public:
    explicit CopiaTabelasCTe(Database &db) : db_(db)
    {
        for (const QString &t : Tabelas())
            executa(QStringLiteral("CREATE TEMP TABLE copia_%1 AS TABLE kavro_fis.%1").arg(t));
        executa(QStringLiteral("CREATE TEMP TABLE copia_parametros AS SELECT codigo_empresa, versao_cte_modal FROM kavro_nfe.parametros"));
        executa(QStringLiteral("CREATE TEMP TABLE copia_pedido_viagem AS SELECT id_cte_viagem_pedido, id_cte FROM kavro_fis.cte_viagem_pedido"));
    }

    void restaura()
    {
        executa(QStringLiteral("DELETE FROM kavro_fis.chamada_pacote_cte"));
        executa(QStringLiteral("DELETE FROM kavro_fis.cte_inutilizacao"));
        executa(QStringLiteral("DELETE FROM kavro_fis.cte"));
        for (const QString &t : Tabelas())
            executa(QStringLiteral("INSERT INTO kavro_fis.%1 SELECT * FROM copia_%1 ON CONFLICT DO NOTHING").arg(t));
        executa(QStringLiteral("UPDATE kavro_nfe.parametros p SET versao_cte_modal = c.versao_cte_modal FROM copia_parametros c"
                               " WHERE c.codigo_empresa = p.codigo_empresa"));
        executa(QStringLiteral("UPDATE kavro_fis.cte_viagem_pedido p SET id_cte = c.id_cte FROM copia_pedido_viagem c"
                               " WHERE c.id_cte_viagem_pedido = p.id_cte_viagem_pedido"));
        for (const QString &t : Tabelas())
            executa(QStringLiteral("DROP TABLE copia_%1").arg(t));
        executa(QStringLiteral("DROP TABLE copia_parametros"));
        executa(QStringLiteral("DROP TABLE copia_pedido_viagem"));
    }

private:
    // Parents before children.
    static QStringList Tabelas()
    {
        return {QStringLiteral("cte"),           QStringLiteral("cte_documento"),   QStringLiteral("cte_servico_componente"),
                QStringLiteral("cte_carga"),     QStringLiteral("cte_seguro"),      QStringLiteral("cte_docanterior"),
                QStringLiteral("cte_complemento"), QStringLiteral("cte_complemento_componente"),
                QStringLiteral("cte_vale_pedagio"), QStringLiteral("cte_veiculo"), QStringLiteral("cte_motorista"),
                QStringLiteral("chamada_pacote_cte"), QStringLiteral("cte_inutilizacao"), QStringLiteral("cte_carta_frete"),
                QStringLiteral("cte_carta_frete_emissao")};
    }
    void executa(const QString &sql)
    {
        Query q(db_);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }
    Database &db_;
};
