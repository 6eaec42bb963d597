/*
 * Rules for the occurrences recorded on a payable title: the statements that list and write them,
 * the setup of the complement editor for a chosen type, and the checks before saving and deleting.
 * A check returns a refusal with message and box kind, or nullopt to let the operation go on;
 * showing the message is left to the caller. The save check reads the type through
 * LeTipoOcorrencia, while the delete checks run their own small queries. The three delete checks
 * are independent and do not call one another, so a caller that wants all of them must run each.
 */
#include "payables/TituloPagarOcorrencia.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"

#include <memory>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

// Opens a statement with at most one bound parameter; a null parametro skips the binding. The
// caller owns the query and must keep it alive while it uses references to its fields.
std::unique_ptr<Query> abre(const char *sql, const char *parametro, const Variant &valor)
{
    auto q = std::make_unique<Query>(QStringLiteral("Data_Base"));
    q->SQL.SetText(S(sql));
    if (parametro)
        q->ParamByName(QString::fromLatin1(parametro)).SetValue(valor);
    q->Open();
    return q;
}

// COALESCE turns a null answer of the permission function into 0, which RecusaGravarOcorrencia
// treats as no permission.
const char *const Tipo = R"(SELECT TIPO_COMPLEMENTO,
       DESCRICAO,
       CAMPO_MODIFICACAO,
       COMPLEMENTO TEM_COMPLEMENTO,
       COALESCE(KAVRO_FIN.PKG_OCORRENCIA_PAGAR__PERMISSAO_USUARIO(ID_OCORRENCIA_PAGAR), 0) PERMISSAO_USUARIO
  FROM KAVRO_FIN.OCORRENCIA_PAGAR
 WHERE ID_OCORRENCIA_PAGAR = :id)";

// Read by position in RecusaPermissaoExcluir: column 0 is the employee's general right to delete,
// column 1 the right on this type. The employee is the one whose USERNAME equals the database
// session user.
const char *const PermissaoExcluir = R"(SELECT  PERMITE_EXCLUIR_OCORRENCIA, KAVRO_FIN.PKG_OCORRENCIA_PAGAR__PERMISSAO_USUARIO(:ID_OCORRENCIA_PAGAR) PERMISSAO_USUARIO FROM KAVRO_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER))";

// The newest occurrence of the title whose type updates the title.
const char *const UltimaQueAtualiza = R"(SELECT MAX(H.DATA_CRIACAO)
  FROM KAVRO_FIN.HISTORICO_OCORRENCIA H, KAVRO_FIN.OCORRENCIA_PAGAR O
 WHERE H.ID_OCORRENCIA_PAGAR = O.ID_OCORRENCIA_PAGAR
   AND O.ATUALIZA_TITULO = 1
   AND H.SEQUENCIAL_TITULO_PAGAR = :titulo)";

const char *const AtualizaTitulo = R"(SELECT ATUALIZA_TITULO
  FROM KAVRO_FIN.OCORRENCIA_PAGAR
 WHERE ID_OCORRENCIA_PAGAR = :id)";

QString texto(const DataSet &D, const char *c) { return D.FieldByName(QString::fromLatin1(c)).AsString(); }

} // namespace

namespace TituloPagarOcorrenciaSQL {

// The left join keeps occurrences without a logistics link, leaving ID_OCORRENCIA_LOGISTICA null;
// RecusaLogistica relies on that column, and RecusaAntesDeExcluir on the invoice, origin and
// creation date.
const char *const Lista = R"(SELECT H.ID_HISTORICO_OCORRENCIA,
       H.ID_OCORRENCIA_PAGAR,
       H.SEQUENCIAL_TITULO_PAGAR,
       H.DATA,
       H.USUARIO,
       H.COMPLEMENTO,
       H.OBSERVACAO,
       H.DATA_CRIACAO,
       H.SEQUENCIAL_NOTA_ENTRADA,
       H.ORIGEM,
       O.DESCRICAO DESCRICAO_OCORRENCIA,
       O.CAMPO_MODIFICACAO,
       SUBSTR(H.OBSERVACAO, 1, 250) OBSERVACAO_MOSTRAR,
       L.ID_OCORRENCIA_LOGISTICA
  FROM KAVRO_FIN.HISTORICO_OCORRENCIA H
  JOIN KAVRO_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR = H.ID_OCORRENCIA_PAGAR
  LEFT JOIN KAVRO_FIN.OCORRENCIA_LOGISTICA L ON L.ID_HISTORICO_OCORRENCIA = H.ID_HISTORICO_OCORRENCIA
 WHERE H.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar
 ORDER BY H.DATA_CRIACAO, H.SEQUENCIAL_TITULO_PAGAR)";

// Columns that Lista selects from the joined tables, as well as SEQUENCIAL_NOTA_ENTRADA and
// ORIGEM, are absent here, so they are for reading.
const TabelaGravada &Tabela()
{
    static const TabelaGravada t{"KAVRO_FIN.HISTORICO_OCORRENCIA",
                                 {"ID_HISTORICO_OCORRENCIA"},
                                 {{"ID_OCORRENCIA_PAGAR"},
                                  {"SEQUENCIAL_TITULO_PAGAR"},
                                  {"DATA"},
                                  {"USUARIO"},
                                  {"COMPLEMENTO"},
                                  {"OBSERVACAO"},
                                  {"DATA_CRIACAO", nullptr, nullptr, true}}};
    return t;
}

// Offers the types on which the permission function returns 1 for the user.
const char *const PesquisaTipo = "SELECT descricao \"Descrição\", id_ocorrencia_pagar \"Código\" FROM kavro_fin.ocorrencia_pagar \n"
                                 " WHERE descricao like :wordsearch \n"
                                 "   AND kavro_fin.pkg_ocorrencia_pagar__permissao_usuario(id_ocorrencia_pagar) = 1 ";

} // namespace TituloPagarOcorrenciaSQL

// A null id or an id without a row gives the default record with Existe not set to true, so
// callers must test Existe before trusting the other fields.
TipoOcorrencia LeTipoOcorrencia(const Variant &Id)
{
    TipoOcorrencia t;
    if (Id.isNull())
        return t;
    const auto q = abre(Tipo, "id", Id);
    if (q->IsEmpty())
        return t;
    t.Existe = true;
    // Trimmed because ComplementoDoTipo compares it with single letters; padding from the database
    // would make the match fail.
    t.TipoComplemento = q->FieldByName(QStringLiteral("TIPO_COMPLEMENTO")).AsString().trimmed();
    t.Descricao = q->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    t.CampoModificacao = q->FieldByName(QStringLiteral("CAMPO_MODIFICACAO")).AsString().trimmed();
    t.TemComplemento = q->FieldByName(QStringLiteral("TEM_COMPLEMENTO")).AsInteger();
    t.Permissao = q->FieldByName(QStringLiteral("PERMISSAO_USUARIO")).AsInteger();
    return t;
}

ComplementoOcorrencia ComplementoDoTipo(const TipoOcorrencia &Tipo, const QString &NumeroTitulo,
                                        const QString &NumeroBanco)
{
    using Cor = ComplementoOcorrencia::Cor;
    ComplementoOcorrencia c;
    // A type without complement gets a disabled editor holding ".", a value that is not empty and
    // so satisfies the complement check of RecusaGravarOcorrencia once stored in the row.
    if (Tipo.TemComplemento != 1) {
        c.Valor = QStringLiteral(".");
        c.Habilitado = false;
        c.Fundo = Cor::Menu;
        return c;
    }
    const QString &t = Tipo.TipoComplemento;
    if (t == QLatin1String("D")) {
        c.Mascara = QStringLiteral("!99/99/0000;0;");
    } else if (t == QLatin1String("C")) {
        c.Mascara = QString();
        // For type "C" the modified field picks the starting value: "U" proposes the title number,
        // "R" the bank number, and "G" fixes "." in a disabled editor. Other values keep the
        // defaults.
        const QString &campo = Tipo.CampoModificacao;
        if (campo == QLatin1String("U")) {
            c.Valor = NumeroTitulo;
        } else if (campo == QLatin1String("R")) {
            c.Valor = NumeroBanco;
        } else if (campo == QLatin1String("G")) {
            c.Valor = QStringLiteral(".");
            c.Habilitado = false;
            c.Fundo = Cor::Botao;
        }
    } else if (t == QLatin1String("V")) {
        c.Valor = QStringLiteral(".");
        c.Habilitado = false;
    }
    return c;
}

QString MensagemSemPermissaoTipo(const QString &Usuario, const QString &DescricaoTipo)
{
    return S("Operação não permitida! Usuário: \"") + Usuario + S("\", não tem permissão na oocorrencia a pagar: \"") +
           DescricaoTipo + S("\".  Por favor, verifique!");
}

std::optional<RecusaOcorrencia> RecusaGravarOcorrencia(const DataSet &Ocorrencia)
{
    const TipoOcorrencia tipo = LeTipoOcorrencia(Ocorrencia.FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).Value());
    // Existe is tested first so that a missing or unknown type is not reported as a lack of
    // permission; such a row goes on to the complement check.
    if (tipo.Existe && tipo.Permissao == 0)
        return RecusaOcorrencia{MensagemSemPermissaoTipo(RetornaUsuario(), tipo.Descricao), MsgDlgType::Error};
    if (texto(Ocorrencia, "COMPLEMENTO").isEmpty())
        return RecusaOcorrencia{S("Por Favor informe o Complemento!"), MsgDlgType::Warning};
    return std::nullopt;
}

std::optional<RecusaOcorrencia> RecusaPermissaoExcluir(const Variant &IdTipo)
{
    const auto q = abre(PermissaoExcluir, "ID_OCORRENCIA_PAGAR", IdTipo);
    // No employee row for the session user counts as no right to delete.
    if (q->IsEmpty() || q->Fields(0).AsInteger() == 0)
        return RecusaOcorrencia{S("Usuário não possui permissão para excluir a Ocorrência !"), MsgDlgType::Information};
    if (q->Fields(1).AsInteger() == 0)
        return RecusaOcorrencia{S("Operação não permitida! Usuário: \"") + RetornaUsuario() +
                                    S("\", não tem permissão na Ocorrência à pagar.  Por favor, verifique!"),
                                MsgDlgType::Error};
    return std::nullopt;
}

std::optional<RecusaOcorrencia> RecusaLogistica(const DataSet &Ocorrencia)
{
    const Field &logistica = Ocorrencia.FieldByName(QStringLiteral("ID_OCORRENCIA_LOGISTICA"));
    // Null or 0 means no logistics link. With an id of 57 the deletion is refused and 57 appears
    // in the message.
    if (!logistica.IsNull() && logistica.AsFloat() > 0)
        return RecusaOcorrencia{S("Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (") +
                                    logistica.AsString() +
                                    S("). Por favor, efetue a exclusão pela tela de Ocorrência de Logística."),
                                MsgDlgType::Information};
    return std::nullopt;
}

// Refuses rows generated by the fixed due day rule, then enforces last in, first out among the
// occurrences whose type updates the title.
std::optional<RecusaOcorrencia> RecusaAntesDeExcluir(const DataSet &Ocorrencia)
{
    // All three marks are needed: an invoice, origin "A" and an observation starting with the five
    // characters "(CVF)".
    if (!Ocorrencia.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).IsNull() &&
        texto(Ocorrencia, "ORIGEM") == QLatin1String("A") && texto(Ocorrencia, "OBSERVACAO").left(5) == QLatin1String("(CVF)"))
        return RecusaOcorrencia{S("Operação não Permitida. A Ocorrência foi gerada automaticamente conforme Regra de "
                                  "Vencimento em dias Fixo. Por favor verifique."),
                                MsgDlgType::Error};
    const auto atualiza = abre(AtualizaTitulo, "id", Ocorrencia.FieldByName(QStringLiteral("ID_OCORRENCIA_PAGAR")).Value());
    // Occurrences of types that do not update the title can be deleted in any order.
    if (atualiza->IsEmpty() || atualiza->Fields(0).AsInteger() != 1)
        return std::nullopt;
    const auto ultima =
        abre(UltimaQueAtualiza, "titulo", Ocorrencia.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    // MAX without grouping returns one row even when nothing matches, so Fields(0) can be read
    // without an IsEmpty test; the null case is handled below. The reference depends on ultima
    // staying open.
    const Field &data = ultima->Fields(0);
    // With updating occurrences created at 10:00 and 10:05, deleting the 10:00 row is refused
    // until the 10:05 one is gone. A later row at 10:10 of a type that does not update the title
    // is not in the MAX and blocks nothing.
    if (!data.IsNull() &&
        data.AsDateTime() != Ocorrencia.FieldByName(QStringLiteral("DATA_CRIACAO")).AsDateTime())
        return RecusaOcorrencia{S("Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do "
                                  "titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última "
                                  "criada deverá ser a primeira a ser excluída."),
                                MsgDlgType::Error};
    return std::nullopt;
}
