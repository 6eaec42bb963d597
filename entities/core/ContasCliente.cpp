#include "entities/core/ContasCliente.h"

#include "foundation/ConsultaSQL.h"

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"

#include <QStringList>

namespace ContasCliente {

namespace {

// Last level, active, registered for customers.
const char *const ContaDeCliente = R"( CC.ATIVO = 1
   AND KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0
   AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_CLIENTE X WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL))";

} // namespace

QString EmpresasDoGrupo(double Empresa)
{
    QStringList empresas{QString::number(qint64(Empresa))};
    const auto q = AbreSQL("SELECT /*PRG#4358*/ DISTINCT CODIGO_EMPRESA FROM KAVRO_FIS.FILIAL "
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

QString TextoTipoContaSintetica(const QString &TipoInformado, const QString &TipoParametrizado)
{
    return QStringLiteral("Atenção! O Tipo da Conta Sintética Informada \"") + NomeTipoClassificacao(TipoInformado)
           + QStringLiteral("\" não é o mesmo tipo de conta parametrizado em Parâmetros Contábil, ")
           + QStringLiteral("Aba Contas Contábeis/Conta Analítica Automática/Cliente \"")
           + NomeTipoClassificacao(TipoParametrizado) + QStringLiteral("\".");
}

int ContasAnaliticasCliente(double Empresa)
{
    return ValorSQL(QString(QStringLiteral("SELECT /*PRG#4358*/ COUNT(*) FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE ")
                            + QString::fromUtf8(ContaDeCliente)
                            + QStringLiteral(" AND (:EMPRESA = 0 OR CC.CODIGO_EMPRESA = :EMPRESA)"))
                        .toUtf8()
                        .constData(),
                    {{"EMPRESA", Empresa}})
        .toInt();
}

bool UtilizaContaAnaliticaAutomatica(double Empresa)
{
    return AbreSQL(QStringLiteral("SELECT /*PRG#4358*/ 1 FROM KAVRO_FIS.PARAMETROS WHERE CRIAR_CONTA_ANALIT_CLIENTE = 1 "
                                  "AND UTILIZA_CONTAS_ANALITICAS = 1 AND CODIGO_EMPRESA IN (%1)")
                       .arg(EmpresasDoGrupo(Empresa)),
                   {})
               ->IsEmpty()
           == false;
}

QString TipoClassificacaoParametrizado(double Empresa)
{
    const auto q = AbreSQL(QStringLiteral("SELECT /*PRG#4358*/ TIPO_CLASSIFICACAO_CLIENTE FROM KAVRO_FIS.PARAMETROS "
                                          "WHERE CRIAR_CONTA_ANALIT_CLIENTE = 1 AND CODIGO_EMPRESA IN (%1) "
                                          "ORDER BY CODIGO_EMPRESA")
                               .arg(EmpresasDoGrupo(Empresa)),
                           {});
    return q->IsEmpty() ? QString() : q->Fields(0).AsString();
}

bool ExisteContaContabilCliente(double Empresa, const Variant &Cliente)
{
    return ValorSQL("SELECT /*PRG#4358*/ KAVRO_FIS.PKG_PARAMETRO_CLIENTE__EXISTE_CONTA_CONTABIL_CLIENTE(:EMPRESA, :CLIENTE)",
                    {{"EMPRESA", Empresa}, {"CLIENTE", Cliente}})
               .toString()
           == QLatin1String("S");
}

bool ExisteContaVinculada(double Empresa, const Variant &Cliente)
{
    return ValorSQL("SELECT /*PRG#4358*/ KAVRO_FIS.PKG_PARAMETRO_CLIENTE__EXISTE_CONTA_VINCULADA(:EMPRESA, :CLIENTE)",
                    {{"EMPRESA", Empresa}, {"CLIENTE", Cliente}})
               .toString()
           == QLatin1String("S");
}

void InsereContaAnaliticaCliente(const Variant &ContaSintetica, double Empresa, const Variant &Cliente)
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados não encontrado"));
    ScopedSavepoint ponto(*db, QStringLiteral("conta_analitica_cliente"));
    AbreSQL("SELECT /*PRG#4358*/ KAVRO_FIS.PKG_PARAMETRO_CLIENTE__INSERE_CONTA_ANALITICA_CLIENTE(:EMPRESA, :CLIENTE, :SINTETICA)",
            {{"EMPRESA", Empresa}, {"CLIENTE", Cliente}, {"SINTETICA", ContaSintetica}});
    ponto.Release();
}

Variant DescricaoContaCliente(const QString &Conta)
{
    return ValorSQL(QString(QStringLiteral("SELECT /*PRG#4358*/ CC.DESCRICAO FROM KAVRO_FIS.CONTA_CONTABIL CC "
                                           "WHERE CC.CONTA = :CONTA AND")
                            + QString::fromUtf8(ContaDeCliente))
                        .toUtf8()
                        .constData(),
                    {{"CONTA", Conta}});
}

QString VerificaContaSintetica(const QString &Texto, double Empresa, QString &Descricao)
{
    // The text as a number (0 when it is not one).
    bool ok = false;
    const qint64 numero = Texto.trimmed().toLongLong(&ok);
    const auto q = AbreSQL("SELECT /*PRG#4358*/ DESCRICAO, ATIVO, TIPO_CLASSIFICACAO, "
                           "KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) AS FILHOS "
                           "FROM KAVRO_FIS.CONTA_CONTABIL WHERE CONTA = :CONTA ORDER BY CODIGO_CONTA_CONTABIL",
                           {{"CONTA", QString::number(ok ? numero : 0)}});
    if (q->IsEmpty())
        return QStringLiteral("Atenção! Conta não cadastrada.");
    if (q->FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        return QStringLiteral("Atenção! Conta cadastrada e não ativa.");
    if (q->FieldByName(QStringLiteral("FILHOS")).AsFloat() == 0)
        return QStringLiteral("Atenção! A conta não é Sintética.");
    const QString tipo = q->FieldByName(QStringLiteral("TIPO_CLASSIFICACAO")).AsString();
    const QString parametrizado = TipoClassificacaoParametrizado(Empresa);
    if (!parametrizado.isEmpty() && parametrizado != tipo)
        return TextoTipoContaSintetica(tipo, parametrizado);
    Descricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    return {};
}

bool EmpresaComPlano(const Variant &Empresa)
{
    return !ValorSQL("SELECT /*PRG#4358*/ 1 FROM KAVRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :EMPRESA "
                     "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_EMPRESA = E.CODIGO_EMPRESA)",
                     {{"EMPRESA", Empresa}})
                .isNull();
}

QString VerificaContaEmpresa(const Variant &Empresa, const QString &Conta, bool ApenasCliente, Variant &Codigo,
                             QString &Descricao)
{
    const auto q = AbreSQL("SELECT /*PRG#4358*/ CC.CODIGO_CONTA_CONTABIL, CC.DESCRICAO, CC.ATIVO, "
                           "KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) AS FILHOS "
                           "FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CONTA AND CC.CODIGO_EMPRESA = :EMPRESA "
                           "AND (:APENAS_CLIENTE = 0 OR EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_CLIENTE X "
                           "WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL)) ORDER BY CC.CODIGO_CONTA_CONTABIL",
                           {{"CONTA", Conta}, {"EMPRESA", Empresa}, {"APENAS_CLIENTE", ApenasCliente ? 1 : 0}});
    if (q->IsEmpty())
        return QStringLiteral("Conta inexistente ou não cadastrada para esta empresa!");
    if (q->FieldByName(QStringLiteral("FILHOS")).AsFloat() > 0)
        return QStringLiteral("A conta não é do último nível !");
    if (q->FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        return QStringLiteral("Conta Contábil informada está desativada!");
    Codigo = q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value();
    Descricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    return {};
}

RecusaConta VerificaContaCategoria(DataSet &Linha, const Variant &EmpresaSessao)
{
    const auto texto = [&](const char *c) { return Linha.FieldByName(QLatin1String(c)).AsString().trimmed(); };
    const QString categoria = texto("SEQUENCIAL_CATEGORIA_PEDIDO");
    if (categoria.isEmpty())
        return {QStringLiteral("É necessário informar a categoria do pedido!"), QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")};
    if (ValorSQL("SELECT /*PRG#4358*/ 1 FROM KAVRO_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :C",
                 {{"C", Linha.FieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")).Value()}})
            .isNull())
        return {QStringLiteral("Categoria do pedido não cadastrada!"), QStringLiteral("SEQUENCIAL_CATEGORIA_PEDIDO")};
    const QString conta = texto("NUMERO_CONTA");
    if (conta.isEmpty())
        return {QStringLiteral("A conta contábil deve ser informada!"), QStringLiteral("NUMERO_CONTA")};
    const Field &empresaLinha = Linha.FieldByName(QStringLiteral("CODIGO_EMPRESA"));
    const Variant empresa = empresaLinha.IsNull() ? EmpresaSessao : empresaLinha.Value();
    const auto q = AbreSQL("SELECT /*PRG#4358*/ CC.CODIGO_CONTA_CONTABIL, CC.ATIVO, "
                           "KAVRO_FIS.PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) AS FILHOS "
                           "FROM KAVRO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = :CONTA "
                           "AND (CC.CODIGO_EMPRESA = :EMPRESA OR CC.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA "
                           "FROM KAVRO_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA)) "
                           "AND EXISTS (SELECT 1 FROM KAVRO_FIS.CONTA_CONTABIL_CLIENTE X "
                           "WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL) ORDER BY CC.CODIGO_CONTA_CONTABIL",
                           {{"CONTA", conta}, {"EMPRESA", empresa}});
    if (q->IsEmpty())
        return {QStringLiteral("Conta Contábil não cadastrada para empresa informada, ou esta incorreta!!"),
                QStringLiteral("NUMERO_CONTA")};
    if (q->FieldByName(QStringLiteral("ATIVO")).AsInteger() == 0)
        return {QStringLiteral("Conta Contábil informada está desativada!!"), QStringLiteral("NUMERO_CONTA")};
    if (q->FieldByName(QStringLiteral("FILHOS")).AsFloat() > 0)
        return {QStringLiteral("Conta Contábil informada não é de último nível!!"), QStringLiteral("NUMERO_CONTA")};
    Linha.FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).SetValue(q->FieldByName(QStringLiteral("CODIGO_CONTA_CONTABIL")).Value());
    if (!texto("CODIGO_HISTORICO").isEmpty()) {
        const Variant id = ValorSQL("SELECT /*PRG#4358*/ ID_HISTORICO FROM KAVRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = :H",
                                    {{"H", Linha.FieldByName(QStringLiteral("CODIGO_HISTORICO")).Value()}});
        if (id.isNull())
            return {QStringLiteral("Histórico não cadastrado!!"), QStringLiteral("CODIGO_HISTORICO")};
        Linha.FieldByName(QStringLiteral("ID_HISTORICO")).SetValue(id);
    } else {
        Linha.FieldByName(QStringLiteral("ID_HISTORICO")).Clear();
    }
    if (!empresaLinha.IsNull()
        && (!EmpresaComPlano(empresaLinha.Value())
            || ValorSQL("SELECT /*PRG#4358*/ KAVRO.PERMISSAO_EMPRESA(:EMPRESA)", {{"EMPRESA", empresaLinha.Value()}}).toInt() != 1))
        return {QStringLiteral("A Empresa informada não possui plano de contas cadastrado ou o usuário não tem permissão para "
                               "usá-la!!"),
                {}};
    return {};
}

} // namespace ContasCliente
