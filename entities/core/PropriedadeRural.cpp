/*
 * Holds the SQL and the written-column tables for rural properties, their distances, block history
 * and documents, together with the small rules applied to those rows. Each list pairs a SELECT,
 * which may join or compute columns for display, with a TabelaGravada naming the table, its key
 * and the columns that are written. The rules take plain values and touch no database, except
 * GravaNaHora, which sends a list's pending changes behind a savepoint. A document's file travels
 * apart from its row, through its own read and write statements.
 */
#include "entities/core/PropriedadeRural.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

namespace PropriedadeRuralSQL {

// The postal code, city and collection point are left joins, so a property lacking them is still
// listed with those columns null; the entity is an inner join and must exist. DISTANCIA_TOTAL adds
// both road kinds over all distance rows, each null counted as 0, and is null when the property
// has no distance row. SITUACAO_BLOQUEIO is likewise null without block history. LIMIT 1 keeps
// that subquery to a single value.
const char *const Propriedades = R"(SELECT /*PRG#4358*/ P.ID_PROPRIEDADE_RURAL,
       P.ID_ENTIDADE,
       P.CODIGO_PROPRIEDADE_RURAL,
       E.NOME AS PECUARISTA,
       E.TIPO_ENTIDADE,
       (SELECT MAX(X.POSSUI_CNPJ) FROM KAVRO_PEC.PECUARISTA X WHERE X.ID_ENTIDADE = P.ID_ENTIDADE) AS POSSUI_CNPJ,
       P.DESCRICAO,
       P.INSCRICAO_PRODUTOR,
       P.CEP,
       P.ENDERECO,
       P.NUMERO,
       P.BAIRRO,
       C.DESCRICAO AS CIDADE,
       C.UF,
       P.TELEFONE,
       P.ROTEIRO,
       P.OBSERVACAO,
       P.ALIQUOTA_FUNRURAL,
       P.HABILITADO_UE,
       P.CNPJ_PROPRIEDADE,
       P.NUMERO_ADEPARA,
       P.CAEPF,
       P.NIRF,
       P.INCRA,
       P.AREA_PROPRIEDADE,
       P.TIPO_ESTABELECIMENTO,
       P.LATITUDE,
       P.LONGITUDE,
       P.MUNICIPIO_PROXIMO,
       P.ACESSO_PROPRIEDADE,
       P.CLASSIFICACAO_PRODUTOR,
       P.NUMERO_CAR,
       P.NUMERO_TITULO,
       P.NUMERO_INSCRICAO_FUNDEPEC,
       P.CCIR,
       P.NUMERO_MATRICULA,
       P.CURRAL_APARTACAO,
       P.EMBARCADOURO,
       P.CONCHOS,
       P.INSUMOS,
       P.SILOS,
       P.MAQUINAS_EQUIPAMENTO,
       P.DEJETOS,
       P.SUINOCULTURA,
       P.BRETE_CONTENTACAO,
       P.INSTALACAO_CONFINAMENTO,
       P.BALANCA,
       P.FARMACIA_VETERINARIA,
       P.FABRICA_RACAO,
       P.ESCRITORIO,
       P.COLETORES_LIXO,
       P.AVICULTURA,
       P.PECUARIA_CRIA,
       P.PECUARIA_RECRIA,
       P.PECUARIA_ENGORDA,
       P.PECUARIA_LEITE,
       P.CRIACAO_ALIMENTACAO,
       P.TIPOS_AGUADA,
       P.PASTAGEM,
       P.TIPOS_ROCADA,
       P.DESTINO_ANIMAL_MORTO,
       P.DESTINO_MORTO_OUTROS,
       P.TIPO_POSSE,
       P.ID_POSTO_COLETA,
       PC.CODIGO_POSTO_COLETA,
       PC.NOME_POSTO,
       P.PLANTIO_DIRETO,
       P.POSSUI_AGRICULTURA_PRECISAO,
       P.AREA_ARRENDADA,
       (SELECT SUM(COALESCE(D.DISTANCIA_ASFALTO, 0) + COALESCE(D.DISTANCIA_TERRA, 0))
          FROM KAVRO_PEC.PROPRIEDADE_RURAL_DISTANCIA D
         WHERE D.ID_PROPRIEDADE_RURAL = P.ID_PROPRIEDADE_RURAL) AS DISTANCIA_TOTAL,
       (SELECT CASE H.TIPO WHEN 'B' THEN 'Bloqueada' ELSE 'Desbloqueada' END
          FROM KAVRO_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H
         WHERE H.ID_PROPRIEDADE_RURAL = P.ID_PROPRIEDADE_RURAL
         ORDER BY H.DATA DESC, H.SEQUENCIAL_HISTORICO_BLOQUEIO DESC
         LIMIT 1) AS SITUACAO_BLOQUEIO
  FROM KAVRO_PEC.PROPRIEDADE_RURAL P
  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE
  LEFT JOIN KAVRO_FIN.CEP CP ON CP.CEP = P.CEP
  LEFT JOIN KAVRO_FIN.CIDADE C ON C.ID_CIDADE = CP.CODIGO_CIDADE
  LEFT JOIN KAVRO_AGR.POSTO_COLETA PC ON PC.ID_POSTO_COLETA = P.ID_POSTO_COLETA
 WHERE P.ID_ENTIDADE = :ID_ENTIDADE
 ORDER BY P.CODIGO_PROPRIEDADE_RURAL)";

// Built on the first call and kept for the whole run, so the returned reference stays valid. Each
// column named here is also selected by Propriedades under the same name; a new stored column has
// to be added to both. CIDADE and UF are absent because they come from the postal code's join.
const TabelaGravada &TabelaPropriedade()
{
    static const TabelaGravada t{
        "KAVRO_PEC.PROPRIEDADE_RURAL",
        {"ID_PROPRIEDADE_RURAL"},
        {{"ID_ENTIDADE", nullptr, nullptr, true},
         {"CODIGO_PROPRIEDADE_RURAL"},
         {"DESCRICAO"},
         {"INSCRICAO_PRODUTOR"},
         {"CEP"},
         {"ENDERECO"},
         {"NUMERO"},
         {"BAIRRO"},
         {"TELEFONE"},
         {"ROTEIRO"},
         {"OBSERVACAO"},
         {"ALIQUOTA_FUNRURAL"},
         {"HABILITADO_UE"},
         {"CNPJ_PROPRIEDADE"},
         {"NUMERO_ADEPARA"},
         {"CAEPF"},
         {"NIRF"},
         {"INCRA"},
         {"AREA_PROPRIEDADE"},
         {"TIPO_ESTABELECIMENTO"},
         {"LATITUDE"},
         {"LONGITUDE"},
         {"MUNICIPIO_PROXIMO"},
         {"ACESSO_PROPRIEDADE"},
         {"CLASSIFICACAO_PRODUTOR"},
         {"NUMERO_CAR"},
         {"NUMERO_TITULO"},
         {"NUMERO_INSCRICAO_FUNDEPEC"},
         {"CCIR"},
         {"NUMERO_MATRICULA"},
         {"CURRAL_APARTACAO"},
         {"EMBARCADOURO"},
         {"CONCHOS"},
         {"INSUMOS"},
         {"SILOS"},
         {"MAQUINAS_EQUIPAMENTO"},
         {"DEJETOS"},
         {"SUINOCULTURA"},
         {"BRETE_CONTENTACAO"},
         {"INSTALACAO_CONFINAMENTO"},
         {"BALANCA"},
         {"FARMACIA_VETERINARIA"},
         {"FABRICA_RACAO"},
         {"ESCRITORIO"},
         {"COLETORES_LIXO"},
         {"AVICULTURA"},
         {"PECUARIA_CRIA"},
         {"PECUARIA_RECRIA"},
         {"PECUARIA_ENGORDA"},
         {"PECUARIA_LEITE"},
         {"CRIACAO_ALIMENTACAO"},
         {"TIPOS_AGUADA"},
         {"PASTAGEM"},
         {"TIPOS_ROCADA"},
         {"DESTINO_ANIMAL_MORTO"},
         {"DESTINO_MORTO_OUTROS"},
         {"TIPO_POSSE"},
         {"ID_POSTO_COLETA"},
         {"PLANTIO_DIRETO"},
         {"POSSUI_AGRICULTURA_PRECISAO"},
         {"AREA_ARRENDADA"}},
        "/*PRG#4358*/"};
    return t;
}

// Returns the same three aliases as Propriedades, so a new row can be filled with the names an
// existing one has. MAX reduces several PECUARISTA rows of one entity to a single value and gives
// null when there is none.
const char *const Produtor = R"(SELECT /*PRG#4358*/ E.NOME AS PECUARISTA,
       E.TIPO_ENTIDADE,
       (SELECT MAX(X.POSSUI_CNPJ) FROM KAVRO_PEC.PECUARISTA X WHERE X.ID_ENTIDADE = E.ID_ENTIDADE) AS POSSUI_CNPJ
  FROM KAVRO_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE = :ID_ENTIDADE)";

// The left join keeps a distance whose company is not found, with RAZAO_SOCIAL null.
// DISTANCIA_TOTAL follows the same rule as DistanciaTotal: a null part counts as 0.
const char *const Distancias = R"(SELECT /*PRG#3398*/ D.ID_PROPRIEDADE_RURAL_DISTANCIA,
       D.ID_PROPRIEDADE_RURAL,
       D.CODIGO_EMPRESA,
       EM.RAZAO_SOCIAL,
       D.DISTANCIA_ASFALTO,
       D.DISTANCIA_TERRA,
       COALESCE(D.DISTANCIA_TERRA, 0) + COALESCE(D.DISTANCIA_ASFALTO, 0) AS DISTANCIA_TOTAL
  FROM KAVRO_PEC.PROPRIEDADE_RURAL_DISTANCIA D
  LEFT JOIN KAVRO_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = D.CODIGO_EMPRESA
 WHERE D.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL
 ORDER BY D.CODIGO_EMPRESA, D.ID_PROPRIEDADE_RURAL_DISTANCIA)";

// RAZAO_SOCIAL and DISTANCIA_TOTAL are left out: the first belongs to the joined company, the
// second is computed by the SELECT.
const TabelaGravada &TabelaDistancia()
{
    static const TabelaGravada t{"KAVRO_PEC.PROPRIEDADE_RURAL_DISTANCIA",
                                 {"ID_PROPRIEDADE_RURAL_DISTANCIA"},
                                 {{"ID_PROPRIEDADE_RURAL"}, {"CODIGO_EMPRESA"}, {"DISTANCIA_ASFALTO"}, {"DISTANCIA_TERRA"}},
                                 "/*PRG#3398*/"};
    return t;
}

// The quoted aliases keep their accents, spaces and capitals in the result's column names.
const char *const PesquisaEmpresas = R"(SELECT /*PRG#3398*/ codigo_empresa "Código", razao_social "Razão Social"
  FROM kavro_fis.empresa)";

// The sequence number decides between rows of the same DATA. Propriedades picks its newest row by
// the same order, so the first row here is the one its SITUACAO_BLOQUEIO comes from; change both
// orders together.
const char *const HistoricoBloqueio = R"(SELECT /*PRG#3398*/ H.SEQUENCIAL_HISTORICO_BLOQUEIO,
       H.DATA,
       H.MOTIVO,
       H.TIPO,
       CASE H.TIPO WHEN 'D' THEN 'Desbloqueada' ELSE 'Bloqueada' END AS DESCRICAO_TIPO,
       H.USUARIO
  FROM KAVRO_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE H
 WHERE H.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL
 ORDER BY H.DATA DESC, H.SEQUENCIAL_HISTORICO_BLOQUEIO DESC)";

// Blocking and releasing both add a row, told apart by TIPO; the current situation is read from
// the newest one. All six values are bound by the caller, the key included.
const char *const InsereBloqueio = R"(INSERT /*PRG#4358*/ INTO KAVRO_PEC.HISTORICO_BLOQUEIO_PROPRIEDADE
       (SEQUENCIAL_HISTORICO_BLOQUEIO, ID_PROPRIEDADE_RURAL, DATA, MOTIVO, TIPO, USUARIO)
VALUES (:SEQUENCIAL_HISTORICO_BLOQUEIO, :ID_PROPRIEDADE_RURAL, :DATA, :MOTIVO, :TIPO, :USUARIO))";

// An inner join: a postal code whose city is not registered returns no row at all, not a row with
// an empty city.
const char *const CepCidade = R"(SELECT /*PRG#3398*/ CEP.CEP, CEP.LOGRADOURO, C.DESCRICAO, C.UF
  FROM KAVRO_FIN.CEP CEP, KAVRO_FIN.CIDADE C
 WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE
   AND CEP.CEP = :CEP)";

// Joins code and city as CepCidade does, but without the filter on one code, so it lists all codes
// that have a city.
const char *const PesquisaCep = "SELECT /*PRG#3398*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\",  C.DESCRICAO "
                                "\"Cidade\", C.UF \"Estado\"  FROM KAVRO_FIN.CEP, KAVRO_FIN.CIDADE C  WHERE "
                                "CEP.CODIGO_CIDADE = C.ID_CIDADE";

// The file's content (ARQUIVO) is not selected, which keeps the list light; LeArquivoDocumento
// fetches it for one document. The type and subtype views are left joins, so a document with an
// unknown code stays in the list with a null description. EXCLUIDO = 0 also drops rows where the
// column is null.
const char *const Documentos = R"(SELECT /*PRG#3398*/ D.ID_PROPRIEDADE_RURAL_DOCTOS,
       D.ID_PROPRIEDADE_RURAL,
       D.DESCRICAO,
       D.TIPO,
       D.SUB_TIPO,
       D.NUMERO,
       D.DATA_VALIDADE,
       D.NOME_ARQUIVO,
       D.URL_RETORNO_NICEPLANET,
       D.ID_INTEGRACAO,
       D.EXCLUIDO,
       V.CODIGO || ' - ' || V.DESCRICAO AS DESCRICAO_TIPO,
       VS.CODIGO || ' - ' || VS.DESCRICAO AS DESCRICAO_SUBTIPO
  FROM KAVRO_PEC.PROPRIEDADE_RURAL_DOCUMENTOS D
  LEFT JOIN KAVRO_PEC.V_TIPO_DOC_PROPRIEDADE_SMGEO V ON V.CODIGO = D.TIPO
  LEFT JOIN KAVRO_PEC.V_SUBTIPO_DOC_PROPRIED_SMGEO VS ON VS.CODIGO = D.SUB_TIPO
 WHERE D.ID_PROPRIEDADE_RURAL = :ID_PROPRIEDADE_RURAL
   AND D.EXCLUIDO = 0
 ORDER BY D.ID_PROPRIEDADE_RURAL_DOCTOS)";

// NOME_ARQUIVO is selected by Documentos but not written here: GravaArquivoDocumento sets it
// together with ARQUIVO, so name and content change in one statement.
const TabelaGravada &TabelaDocumento()
{
    static const TabelaGravada t{"KAVRO_PEC.PROPRIEDADE_RURAL_DOCUMENTOS",
                                 {"ID_PROPRIEDADE_RURAL_DOCTOS"},
                                 {{"ID_PROPRIEDADE_RURAL", nullptr, nullptr, true},
                                  {"DESCRICAO"},
                                  {"TIPO"},
                                  {"SUB_TIPO"},
                                  {"NUMERO"},
                                  {"DATA_VALIDADE"},
                                  {"URL_RETORNO_NICEPLANET", nullptr, nullptr, true},
                                  {"ID_INTEGRACAO", nullptr, nullptr, true},
                                  {"EXCLUIDO"}},
                                 "/*PRG#3398*/"};
    return t;
}

// An UPDATE by key: the document's row must already be stored, otherwise no row is changed.
const char *const GravaArquivoDocumento = "UPDATE KAVRO_PEC.PROPRIEDADE_RURAL_DOCUMENTOS SET ARQUIVO = :ARQUIVO , "
                                          "NOME_ARQUIVO = :NOME_ARQUIVO  \n  WHERE ID_PROPRIEDADE_RURAL_DOCTOS = "
                                          ":ID_PROPRIEDADE_RURAL_DOCTOS ";

const char *const LeArquivoDocumento = R"(SELECT /*PRG#3398*/ NOME_ARQUIVO, ARQUIVO
  FROM KAVRO_PEC.PROPRIEDADE_RURAL_DOCUMENTOS
 WHERE ID_PROPRIEDADE_RURAL_DOCTOS = :ID_PROPRIEDADE_RURAL_DOCTOS)";

const char *const TiposDocumento = R"(SELECT /*PRG#3398*/ CODIGO, CODIGO || '-' || DESCRICAO AS DESCRICAO
  FROM KAVRO_PEC.V_TIPO_DOC_PROPRIEDADE_SMGEO
 ORDER BY CODIGO)";

// The bound type is compared by equality, so a null CODIGO_TIPO returns no subtypes.
const char *const SubtiposDocumento = R"(SELECT /*PRG#3398*/ CODIGO, CODIGO || '-' || DESCRICAO AS DESCRICAO
  FROM KAVRO_PEC.V_SUBTIPO_DOC_PROPRIED_SMGEO
 WHERE CODIGO_TIPO = :CODIGO_TIPO
 ORDER BY CODIGO)";

} // namespace PropriedadeRuralSQL

namespace PropriedadeRural {

namespace {

// Blank text counts as empty just as null does, but a 0 does not: its text is "0".
bool vazio(const Variant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QString digitos(const QString &s)
{
    QString r;
    for (QChar c : s)
        if (c.isDigit())
            r += c;
    return r;
}

} // namespace

QString RotuloInscricaoProdutor(int CodigoPaisEmpresa, const QString &Nomenclatura, const QString &TipoEntidade,
                                const Variant &PossuiCnpj)
{
    // A company abroad with no configured label falls through to the two captions below.
    if (CodigoPaisEmpresa != 55 && !Nomenclatura.isEmpty())
        return Nomenclatura;
    // The emptiness test comes first so that a missing switch is never converted to a number.
    if (TipoEntidade == QLatin1String("F") && !vazio(PossuiCnpj) && PossuiCnpj.toDouble() == 1)
        return QStringLiteral("Inscrição Estadual");
    return QStringLiteral("Inscrição Produtor");
}

bool MostraAdepara(const QString &UF)
{
    return UF == QLatin1String("PA");
}

bool ConsultaCepAoSair(bool Inserindo, const QString &Texto, const Variant &Valor, const Variant &Gravado)
{
    // The empty mask ("     -   ") holds no digit.
    if (digitos(Texto).isEmpty())
        return false;
    // An existing row whose code is unchanged is not looked up again; a new row is looked up
    // whenever a digit was typed.
    return Inserindo || Valor.toString() != Gravado.toString();
}

// A typed 0 is a given distance, since vazio tests for null or blank: 0 and 12 are Aceita, null
// and 12 Recusa, null and null Descarta.
ChecagemDistancia ChecaDistancia(const Variant &Asfalto, const Variant &Terra)
{
    const bool semAsfalto = vazio(Asfalto);
    const bool semTerra = vazio(Terra);
    if (semAsfalto && semTerra)
        return ChecagemDistancia::Descarta;
    if (semAsfalto || semTerra)
        return ChecagemDistancia::Recusa;
    return ChecagemDistancia::Aceita;
}

// Guards each operand by itself, so 12.5 paved with an empty dirt distance totals 12.5.
double DistanciaTotal(const Variant &Asfalto, const Variant &Terra)
{
    return (vazio(Asfalto) ? 0.0 : Asfalto.toDouble()) + (vazio(Terra) ? 0.0 : Terra.toDouble());
}

QString DescricaoTipoBloqueio(const QString &Tipo)
{
    return Tipo == QLatin1String("D") ? QStringLiteral("Desbloqueada") : QStringLiteral("Bloqueada");
}

// Accepts a null pointer, which answers false, as does a closed dataset; the state is read only
// after both tests.
bool Editando(const DataSet *Dados)
{
    return Dados && Dados->Active() && (Dados->State() == DataSetState::Edit || Dados->State() == DataSetState::Insert);
}

// Sends the pending changes, then releases the savepoint, then marks the changes as stored in the
// list. The list must belong to a database; without one it throws before anything is sent.
void GravaNaHora(Query &Lista)
{
    Database *db = Lista.GetDatabase();
    if (!db)
        throw Exception(QStringLiteral("Banco de dados da consulta não encontrado"));
    // Declared outside the try so that it outlives the handler: when the error is rethrown, the
    // savepoint is destroyed without having been released.
    ScopedSavepoint ponto(*db, QStringLiteral("grava_propriedade"));
    try {
        Lista.ApplyUpdates();
    } catch (...) {
        // Drops the refused changes from the list too; left pending, they would be sent again by
        // the next call.
        Lista.CancelUpdates();
        // Rethrows the same exception, so the caller still sees the database's own error type and
        // message.
        throw;
    }
    ponto.Release();
    // Runs last, so the list forgets its pending changes only after both the write and the release
    // went through.
    Lista.CommitUpdates();
}

} // namespace PropriedadeRural
