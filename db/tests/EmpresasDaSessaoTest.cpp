// The company walls, tried the way a clerk would: a product login of one
// company, with the product role enabled, running statements of its own on
// the product's connection. The functions that give out a secret and the
// tables that say where one is sent are found in the catalog, so one added
// later is tried too (or makes the test fail until it is marked).

#include "testsupport/SessoesParalelas.h"
#include "testsupport/TestDatabase.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ErroSessao;
using testsupport::SessaoParalela;

namespace {

// The demo's clerk of company 1.
const std::string Login = "FABIO";

// SECURITY DEFINER functions that give out no secret.
const QSet<QString> SemSegredo = {
    u"kavro.limpa_sessoes_encerradas()"_qs,
    u"kavro.habilita_papel(character varying,character varying)"_qs,
    u"kavro.exige_papel_habilitado(character varying)"_qs,
    u"kavro.rotina_remota__executa()"_qs,
};

// Columns named like an address that send no secret: a scale's serial port,
// and addresses an outside service answered with.
const QStringList EnderecosSemSegredo = {
    u"kavro_pcp.parametro_balanca.porta_leitor"_qs,
    u"kavro_pec.pecuarista_documentos.url_retorno_niceplanet"_qs,
    u"kavro_pec.propriedade_rural_documentos.url_retorno_niceplanet"_qs,
    u"kavro_ven.pedido.url_link"_qs,
};

class EmpresasDaSessao : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::soEmpresas(Login, "1");
        clerk = std::make_unique<SessaoParalela>(Login);
        clerk->exec(u"SELECT kavro.habilita_papel('KAVRO_USER', :senha)"_qs,
                    {{u"senha"_qs, qEnvironmentVariable("VALTRINO_ROLE_PASSWORD")}});
    }
    void TearDown() override
    {
        clerk.reset();
        testsupport::soEmpresas(Login, "1");
    }

    // The statement is refused: by the company wall, with the product's
    // message, or (peloMuro false) by the login's rights alone.
    void recusado(const QString &sql, bool peloMuro = true)
    {
        SCOPED_TRACE(sql.toStdString());
        try {
            clerk->exec(sql);
            ADD_FAILURE() << "accepted";
        } catch (const ErroSessao &e) {
            EXPECT_EQ(e.estado, u"42501"_qs) << e.what();
            if (peloMuro)
                EXPECT_TRUE(e.mensagem.startsWith(u"Operação não permitida! O usuário \"FABIO\" não trabalha"_qs))
                    << e.what();
        }
    }
    void semDireito(const QString &sql) { recusado(sql, false); }

    SessaoParalela admin{""};
    std::unique_ptr<SessaoParalela> clerk;
};

QStringList campos(const QString &linha) { return linha.split(u'|'); }

// Every function that gives out a secret is marked "segredo por empresa"
// (its argument is the company) or "segredo por <link table>" (its argument
// is the key of a row whose companies the link table holds), calls the one
// check, and answers the login for its own company only; a row linked to no
// company answers nobody.
TEST_F(EmpresasDaSessao, SegredoSoDaEmpresaDaSessao)
{
    const QStringList funcoes = admin.exec(uR"(
        SELECT p.oid::regprocedure, p.oid::regproc, p.pronargs, COALESCE(obj_description(p.oid, 'pg_proc'), ''),
               position('kavro.exige_empresa_da_sessao(' IN p.prosrc) > 0
          FROM pg_proc p
          JOIN pg_namespace n ON n.oid = p.pronamespace
         WHERE p.prosecdef
           AND n.nspname NOT IN ('pg_catalog', 'information_schema')
         ORDER BY 1)"_qs);
    int marcadas = 0;
    for (const QString &linha : funcoes) {
        const QStringList f = campos(linha);
        const QString assinatura = f[0], nome = f[1], marca = f[3];
        SCOPED_TRACE(assinatura.toStdString());
        if (!marca.startsWith(u"segredo por "_qs)) {
            EXPECT_TRUE(SemSegredo.contains(assinatura))
                << "a SECURITY DEFINER function neither marked as giving out a secret nor known to give none";
            continue;
        }
        ++marcadas;
        EXPECT_EQ(f[4].toStdString(), "t") << "does not call kavro.exige_empresa_da_sessao";
        QStringList nulos;
        for (int i = 1; i < f[2].toInt(); ++i)
            nulos << u"NULL"_qs;
        const auto chamada = [&](const QString &chave) {
            return u"SELECT * FROM %1(%2)"_qs.arg(nome, QStringList(QStringList{chave} + nulos).join(u", "_qs));
        };
        const QString vinculo = marca.mid(12);
        if (vinculo == u"empresa"_qs) {
            recusado(chamada(u"6"_qs));
            recusado(chamada(u"8"_qs));
            EXPECT_NO_THROW(clerk->exec(chamada(u"1"_qs)));
            continue;
        }
        const QString chave = admin.valor(uR"(
            SELECT column_name FROM information_schema.columns
             WHERE table_schema || '.' || table_name = :tabela AND column_name <> 'codigo_empresa')"_qs,
                                          {{u"tabela"_qs, vinculo}});
        ASSERT_FALSE(chave.isEmpty()) << "no link table " << vinculo.toStdString();
        const QString id = admin.valor(u"SELECT %1 FROM %2 LIMIT 1"_qs.arg(chave, vinculo));
        ASSERT_FALSE(id.isEmpty()) << "no linked row to try";
        const QString antes = admin.valor(u"SELECT string_agg(codigo_empresa::text, ',') FROM %1 WHERE %2 = %3"_qs
                                              .arg(vinculo, chave, id));
        const auto liga = [&](const QString &empresas) {
            admin.exec(u"DELETE FROM %1 WHERE %2 = %3"_qs.arg(vinculo, chave, id));
            if (!empresas.isEmpty())
                admin.exec(u"INSERT INTO %1 (%2, codigo_empresa) SELECT %3, unnest('{%4}'::numeric[])"_qs.arg(
                    vinculo, chave, id, empresas));
        };
        liga(u"6,8"_qs);
        recusado(chamada(id));
        liga(QString());
        recusado(chamada(id));
        liga(u"1"_qs);
        EXPECT_NO_THROW(clerk->exec(chamada(id)));
        liga(antes);
    }
    EXPECT_GE(marcadas, 1);
}

// Every table that says where a secret is sent carries the trigger of the
// wall on INSERT, UPDATE and DELETE: a login of another company changes,
// deletes or adds none of its rows, nor moves a row of its own to another
// company; for its own company the change goes through.
TEST_F(EmpresasDaSessao, RotaDeSegredoSoMudaNaEmpresaDaSessao)
{
    static const QRegularExpression argumentos(uR"(exige_empresa_da_rota\('([^']+)'(?:, '([^']+)')?\))"_qs);
    const QStringList gatilhos = admin.exec(uR"(
        SELECT g.tgrelid::regclass, pg_get_triggerdef(g.oid)
          FROM pg_trigger g
         WHERE g.tgfoid = 'kavro.exige_empresa_da_rota'::regproc
         ORDER BY 1)"_qs);
    ASSERT_FALSE(gatilhos.isEmpty());
    for (const QString &linha : gatilhos) {
        const QStringList g = campos(linha);
        const QString tabela = g[0];
        SCOPED_TRACE(tabela.toStdString());
        EXPECT_TRUE(g[1].contains(u"BEFORE INSERT OR DELETE OR UPDATE"_qs) && g[1].contains(u"FOR EACH ROW"_qs))
            << g[1].toStdString();
        const QRegularExpressionMatch m = argumentos.match(g[1]);
        ASSERT_TRUE(m.hasMatch()) << g[1].toStdString();
        const QString coluna = m.captured(1), vinculo = m.captured(2);
        const QString valor = admin.valor(u"SELECT %1 FROM %2 WHERE %1 IS NOT NULL LIMIT 1"_qs.arg(coluna, tabela));
        ASSERT_FALSE(valor.isEmpty()) << "no row to try";
        const QString empresas =
            vinculo.isEmpty() ? valor
                              : admin.valor(u"SELECT string_agg(codigo_empresa::text, ', ') FROM %1 WHERE %2 = %3"_qs
                                                .arg(vinculo, coluna, valor));
        ASSERT_FALSE(empresas.isEmpty()) << "the row serves no company";
        const QString outra = admin.valor(
            u"SELECT min(codigo_empresa) FROM kavro_fis.empresa WHERE codigo_empresa NOT IN (%1)"_qs.arg(empresas));

        testsupport::soEmpresas(Login, outra.toStdString());
        recusado(u"UPDATE %1 SET %2 = %2 WHERE %2 = %3"_qs.arg(tabela, coluna, valor));
        recusado(u"DELETE FROM %1 WHERE %2 = %3"_qs.arg(tabela, coluna, valor));
        recusado(u"INSERT INTO %1 (%2) VALUES (%3)"_qs.arg(tabela, coluna, valor));

        testsupport::soEmpresas(Login, empresas.toStdString());
        if (vinculo.isEmpty())
            recusado(u"UPDATE %1 SET %2 = %3 WHERE %2 = %4"_qs.arg(tabela, coluna, outra, valor));
        EXPECT_NO_THROW(clerk->exec(u"UPDATE %1 SET %2 = %2 WHERE %2 = %3"_qs.arg(tabela, coluna, valor)));
    }
}

// A table whose column is named like an address (host, url, ip, porta) and
// that lacks the trigger is one that routes no secret, known here by name.
TEST_F(EmpresasDaSessao, EnderecosForaDoMuroSaoConhecidos)
{
    const QStringList colunas = admin.exec(uR"(
        SELECT c.table_schema || '.' || c.table_name || '.' || c.column_name
          FROM information_schema.columns c
          JOIN information_schema.tables t USING (table_schema, table_name)
         WHERE t.table_type = 'BASE TABLE'
           AND c.table_schema NOT IN ('pg_catalog', 'information_schema')
           AND c.column_name ~ '(^|_)(host|url|ip|porta)(_|$)'
           AND NOT EXISTS (SELECT 1 FROM pg_trigger g
                            WHERE g.tgrelid = (quote_ident(c.table_schema) || '.' || quote_ident(c.table_name))::regclass
                              AND g.tgfoid = 'kavro.exige_empresa_da_rota'::regproc)
         ORDER BY 1)"_qs);
    EXPECT_EQ(colunas.join(u'\n').toStdString(), EnderecosSemSegredo.join(u'\n').toStdString());
}

// Which companies a login works in is the administrator's: the login reads
// its own rows only and changes none of them, nor which companies an API or
// an insurer serves; without rows it works in no company.
TEST_F(EmpresasDaSessao, ListaDeEmpresasSoDoAdministrador)
{
    ASSERT_NE(admin.valor(u"SELECT count(*) FROM kavro.usuario_empresa WHERE usuario <> 'FABIO'"_qs), u"0"_qs);
    EXPECT_EQ(clerk->exec(u"SELECT usuario || ' ' || codigo_empresa FROM kavro.usuario_empresa"_qs).join(u','),
              u"FABIO 1"_qs);
    EXPECT_EQ(clerk->exec(u"SELECT codigo_empresa FROM kavro.empresas_permitidas"_qs).join(u','), u"1"_qs);
    EXPECT_EQ(clerk->valor(u"SELECT kavro.permissao_empresa(6)"_qs), u"0"_qs);

    semDireito(u"INSERT INTO kavro.usuario_empresa VALUES ('FABIO', 6)"_qs);
    semDireito(u"UPDATE kavro.usuario_empresa SET codigo_empresa = 6 WHERE usuario = 'FABIO'"_qs);
    semDireito(u"DELETE FROM kavro.usuario_empresa WHERE usuario = 'FABIO'"_qs);
    for (const QString &tabela : {u"kavro_mat.integracao_api_empresa"_qs, u"kavro_fis.seguradora_empresa"_qs}) {
        semDireito(u"UPDATE %1 SET codigo_empresa = 1"_qs.arg(tabela));
        semDireito(u"DELETE FROM %1"_qs.arg(tabela));
    }
    semDireito(u"INSERT INTO kavro_mat.integracao_api_empresa VALUES (801, 1)"_qs);
    semDireito(u"INSERT INTO kavro_fis.seguradora_empresa VALUES (7401, 6)"_qs);
    EXPECT_EQ(admin.exec(u"SELECT codigo_empresa FROM kavro.usuario_empresa WHERE usuario = 'FABIO'"_qs),
              QStringList{u"1"_qs});
    recusado(u"SELECT * FROM kavro_nfe.senhas_gateway(6)"_qs);

    testsupport::soEmpresas(Login, "");
    EXPECT_EQ(clerk->valor(u"SELECT count(*) FROM kavro.empresas_permitidas"_qs), u"0"_qs);
    EXPECT_EQ(clerk->valor(u"SELECT kavro.permissao_empresa(1)"_qs), u"0"_qs);
    recusado(u"SELECT * FROM kavro_nfe.senhas_gateway(1)"_qs);
}

} // namespace
