#include "entities/core/ContasPapel.h"

#include "foundation/ConsultaSQL.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"

#include <QStringList>

namespace ContasPapel {

const PlanoPapel Cliente{"KAVRO_FIS.CONTA_CONTABIL_CLIENTE",
                         "ATIVO",
                         "CRIAR_CONTA_ANALIT_CLIENTE",
                         "TIPO_CLASSIFICACAO_CLIENTE",
                         "KAVRO_FIS.PKG_PARAMETRO_CLIENTE__EXISTE_CONTA_CONTABIL_CLIENTE",
                         "KAVRO_FIS.PKG_PARAMETRO_CLIENTE__EXISTE_CONTA_VINCULADA",
                         "KAVRO_FIS.PKG_PARAMETRO_CLIENTE__INSERE_CONTA_ANALITICA_CLIENTE",
                         "Cliente",
                         "/*PRG#4358*/"};

const PlanoPapel Fornecedor{"KAVRO_FIS.CONTA_CONTABIL_FORNECEDOR",
                            "ATIVA",
                            "CRIAR_CONTA_ANALIT_FORNECEDOR",
                            "TIPO_CLASSIFICACAO_FORNEC",
                            "KAVRO_FIS.PKG_PARAMETRO_FORNECEDOR__EXISTE_CONTA_CONTABIL_FORNEC",
                            "KAVRO_FIS.PKG_PARAMETRO_FORNECEDOR__EXISTE_CONTA_VINCULADA",
                            "KAVRO_FIS.PKG_PARAMETRO_FORNECEDOR__INSERE_CONTA_ANALITICA_FORNEC",
                            "Fornecedor",
                            "/*PRG # 4371*/"};

namespace {

// "SELECT <tag> ..." with the plan's names put in: %M the tag, %T the
// role's account table, %A its active flag, %C and %K the parameters'
// columns. Only the plan's constant names are put in, never typed text.
QString sql(const PlanoPapel &Plano, const char *Texto)
{
    return QString::fromUtf8(Texto)
        .replace(QStringLiteral("%M"), QLatin1String(Plano.Marca))
        .replace(QStringLiteral("%T"), QLatin1String(Plano.ContasDoPapel))
        .replace(QStringLiteral("%A"), QLatin1String(Plano.ColunaAtiva))
        .replace(QStringLiteral("%C"), QLatin1String(Plano.CriaConta))
        .replace(QStringLiteral("%K"), QLatin1String(Plano.TipoConta));
}

Variant valor(const QString &Sql, BindsSQL Binds)
{
    const auto q = AbreSQL(Sql, Binds);
    return q->IsEmpty() ? Variant() : q->Fields(0).Value();
}

} // namespace

QString EmpresasDoGrupo(double Empresa)
{
    QStringList empresas{QString::number(qint64(Empresa))};
    const auto q = AbreSQL("SELECT DISTINCT CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL "
                           "WHERE CODIGO_EMPRESA_FILIAL = :EMPRESA OR CODIGO_EMPRESA = :EMPRESA",
                           {{"EMPRESA", Empresa}});
    for (; !q->Eof(); q->Next())
        empresas << QString::number(q->Fields(0).AsInteger());
    empresas.removeDuplicates();
    return empresas.join(u',');
}

QString NomeTipoClassificacao(const QString &Tipo)
{
    static const std::pair<const char *, const char *> nomes[] = {
        {"D", "Despesas"}, {"R", "Receitas"}, {"C", "Custo"}, {"A", "Ativo"}, {"P", "Passivo"}};
    for (const auto &[letra, nome] : nomes)
        if (Tipo == QLatin1String(letra))
            return QString::fromUtf8(nome);
    return {};
}

QString TextoTipoContaSintetica(const PlanoPapel &Plano, const QString &TipoInformado, const QString &TipoParametrizado)
{
    return QStringLiteral("Atenção! O Tipo da Conta Sintética Informada \"") + NomeTipoClassificacao(TipoInformado)
           + QStringLiteral("\" não é o mesmo tipo de conta parametrizado em Parâmetros Contábil, ")
           + QStringLiteral("Aba Contas Contábeis/Conta Analítica Automática/") + QLatin1String(Plano.NomePapel)
           + QStringLiteral(" \"") + NomeTipoClassificacao(TipoParametrizado) + QStringLiteral("\".");
}

QString CondicaoContaDoPapel(const PlanoPapel &Plano)
{
    return sql(Plano, " CC.%A = 1 AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0"
                      " AND EXISTS (SELECT 1 FROM %T X WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL)");
}

int ContasAnaliticas(const PlanoPapel &Plano, double Empresa)
{
    return valor(sql(Plano, "SELECT %M COUNT(1) QTD_CONTA FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE")
                     + CondicaoContaDoPapel(Plano) + QStringLiteral(" AND (:EMPRESA = 0 OR CC.CODIGO_EMPRESA = :EMPRESA)"),
                 {{"EMPRESA", Empresa}})
        .toInt();
}

bool UtilizaContaAnaliticaAutomatica(const PlanoPapel &Plano, double Empresa)
{
    return !AbreSQL(sql(Plano, "SELECT %M UTILIZA_CONTAS_ANALITICAS, %C FROM KAVRO_FIS.PARAMETROS WHERE %C = 1 "
                               "AND UTILIZA_CONTAS_ANALITICAS = 1 AND CODIGO_EMPRESA IN (%1)")
                        .arg(EmpresasDoGrupo(Empresa)),
                    {})
                ->IsEmpty();
}

QString TipoClassificacaoParametrizado(const PlanoPapel &Plano, double Empresa)
{
    return valor(sql(Plano, "SELECT %M DISTINCT %K, CODIGO_EMPRESA FROM KAVRO_FIS.PARAMETROS WHERE %C = 1 "
                            "AND UTILIZA_CONTAS_ANALITICAS = 1 AND CODIGO_EMPRESA IN (%1) ORDER BY CODIGO_EMPRESA")
                     .arg(EmpresasDoGrupo(Empresa)),
                 {})
        .toString();
}

bool ExisteContaContabil(const PlanoPapel &Plano, double Empresa, const Variant &Codigo)
{
    return valor(sql(Plano, "SELECT %M ") + QLatin1String(Plano.ExisteConta) + QStringLiteral("(:EMPRESA, :CODIGO) RESULTADO"),
                 {{"EMPRESA", Empresa}, {"CODIGO", Codigo}})
               .toString()
           == QLatin1String("S");
}

bool ExisteContaVinculada(const PlanoPapel &Plano, double Empresa, const Variant &Codigo)
{
    return valor(sql(Plano, "SELECT %M ") + QLatin1String(Plano.ExisteVinculada)
                     + QStringLiteral("(:EMPRESA, :CODIGO) RESULTADO"),
                 {{"EMPRESA", Empresa}, {"CODIGO", Codigo}})
               .toString()
           == QLatin1String("S");
}

void InsereContaAnalitica(const PlanoPapel &Plano, const Variant &ContaSintetica, double Empresa, const Variant &Codigo)
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    ScopedSavepoint ponto(*db, QStringLiteral("conta_analitica"));
    AbreSQL(sql(Plano, "SELECT %M ") + QLatin1String(Plano.InsereAnalitica) + QStringLiteral("(:EMPRESA, :CODIGO, :SINTETICA)"),
            {{"EMPRESA", Empresa}, {"CODIGO", Codigo}, {"SINTETICA", ContaSintetica}});
    ponto.Release();
}

Variant DescricaoConta(const PlanoPapel &Plano, const QString &Conta)
{
    return valor(sql(Plano, "SELECT %M CC.DESCRICAO FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CONTA AND")
                     + CondicaoContaDoPapel(Plano) + QStringLiteral(" ORDER BY CC.CODIGO_CONTA_CONTABIL"),
                 {{"CONTA", Conta}});
}

QString PesquisaContaSintetica(const PlanoPapel &Plano, double Empresa)
{
    return sql(Plano, "SELECT %M DISTINCT CC.DESCRICAO \"Descrição\", CC.CONTA \"Conta\", CC.CLASSIFICACAO \"Classificação\" "
                      "FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.%A = 1 "
                      "AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) > 0 "
                      "AND CC.TIPO_CLASSIFICACAO IN (SELECT P.%K FROM KAVRO_FIS.PARAMETROS P WHERE P.%C = 1 "
                      "AND P.UTILIZA_CONTAS_ANALITICAS = 1 AND P.CODIGO_EMPRESA IN (%1)) ORDER BY 3")
        .arg(EmpresasDoGrupo(Empresa));
}

QString VerificaContaSintetica(const PlanoPapel &Plano, const QString &Texto, double Empresa, QString &Descricao)
{
    // The text as a number (0 when it is not one).
    bool ok = false;
    const qint64 numero = Texto.trimmed().toLongLong(&ok);
    const auto q = AbreSQL(sql(Plano, "SELECT %M DESCRICAO, %A AS ATIVA, TIPO_CLASSIFICACAO, "
                                      "KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) AS FILHOS "
                                      "FROM KAVRO_FIS.CONTA_CONTABIL WHERE CONTA = :CONTA ORDER BY CODIGO_CONTA_CONTABIL"),
                           {{"CONTA", QString::number(ok ? numero : 0)}});
    if (q->IsEmpty())
        return QStringLiteral("Atenção! Conta não cadastrada.");
    if (q->FieldByName(QStringLiteral("ATIVA")).AsInteger() == 0)
        return QStringLiteral("Atenção! Conta cadastrada e não ativa.");
    if (q->FieldByName(QStringLiteral("FILHOS")).AsFloat() == 0)
        return QStringLiteral("Atenção! A conta não é Sintética.");
    const QString tipo = q->FieldByName(QStringLiteral("TIPO_CLASSIFICACAO")).AsString();
    const QString parametrizado = TipoClassificacaoParametrizado(Plano, Empresa);
    if (!parametrizado.isEmpty() && parametrizado != tipo)
        return TextoTipoContaSintetica(Plano, tipo, parametrizado);
    Descricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    return {};
}

bool EmpresaComPlano(const Variant &Empresa)
{
    return !ValorSQL("SELECT 1 FROM KAVRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :EMPRESA "
                     "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA)",
                     {{"EMPRESA", Empresa}})
                .isNull();
}

QString VerificaContaEmpresa(const PlanoPapel &Plano, const Variant &Empresa, const QString &Conta, bool ApenasDoPapel,
                             Variant &Codigo, QString &Descricao)
{
    const auto q = AbreSQL(sql(Plano, "SELECT %M CC.CODIGO_CONTA_CONTABIL, CC.DESCRICAO, CC.%A AS ATIVA, "
                                      "KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) AS FILHOS "
                                      "FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CONTA AND CC.CODIGO_EMPRESA = :EMPRESA "
                                      "AND (:APENAS_DO_PAPEL = 0 OR EXISTS (SELECT 1 FROM %T X "
                                      "WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL)) "
                                      "ORDER BY CC.CODIGO_CONTA_CONTABIL"),
                           {{"CONTA", Conta}, {"EMPRESA", Empresa}, {"APENAS_DO_PAPEL", ApenasDoPapel ? 1 : 0}});
    if (q->IsEmpty())
        return QStringLiteral("Conta inexistente ou não cadastrada para esta empresa!");
    if (q->FieldByName(QStringLiteral("FILHOS")).AsFloat() > 0)
        return QStringLiteral("A conta não é do último nível !");
    if (q->FieldByName(QStringLiteral("ATIVA")).AsInteger() == 0)
        return QStringLiteral("Conta Contábil informada está desativada!");
    Codigo = q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value();
    Descricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    return {};
}

} // namespace ContasPapel
