/*
 * Finds the representative tied to an entity, provided that representative belongs to a sales team
 * of the current database user, optionally one given team. A single bound query does the check,
 * and no match comes back as an empty optional.
 */
#include "purchases/returns/DigitacaoPedidoDevolucao.h"

#include "platform/db/Query.h"

namespace DigitacaoPedidoDevolucao {

const char *const RepresentanteNaoRelacionado =
    "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !";

namespace {

// EXISTS keeps a representative who sits in several of the user's teams from being returned once
// per team. Team codes are compared as text.
const char *const RepresentanteEquipe = R"(SELECT R.CODIGO_REPRESENTANTE, R.NOME_FANTASIA
  FROM KAVRO_FIN.REPRESENTANTE R
  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE
 WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE
   AND EXISTS (SELECT 1 FROM KAVRO_VEN.EQUIPE_VENDA_MEMBRO M
                 JOIN KAVRO_VEN.EQUIPE_VENDA EV ON EV.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA
                 JOIN KAVRO_VEN.EQUIPE_VENDA_USUARIO U ON U.ID_EQUIPE_VENDA = M.ID_EQUIPE_VENDA
                WHERE M.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE
                  AND U.USERNAME = CURRENT_USER
                  AND (CAST(:EQUIPE AS VARCHAR) IS NULL
                       OR CAST(EV.CODIGO_EQUIPE_VENDA AS VARCHAR) = CAST(:EQUIPE AS VARCHAR))))";

} // namespace

std::optional<Representante> RepresentanteDaEquipe(Database &Base, double Entidade, const QString &Equipe)
{
    const QString equipe = Equipe.trimmed();
    Query q(Base);
    q.SQL.SetText(QString::fromUtf8(RepresentanteEquipe));
    q.ParamByName(QStringLiteral("CODIGO_ENTIDADE")).SetValue(Variant(Entidade));
    // Blank and "0" both bind null, which switches the team condition off, so any of the user's
    // teams will do.
    q.ParamByName(QStringLiteral("EQUIPE"))
        .SetValue(equipe.isEmpty() || equipe == QLatin1String("0") ? Variant() : Variant(equipe));
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return Representante{q.Fields(0).AsFloat(), q.Fields(1).AsString()};
}

} // namespace DigitacaoPedidoDevolucao
