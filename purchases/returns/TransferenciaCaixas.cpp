/*
 * Moves boxes between two orders that may live in different databases, and answers the look-ups
 * that prepare such a move. Statements are written for this database, and place marks in their
 * text are turned into the other site's names before they run. TransfereCaixas chooses its steps
 * from the two places, finds a destination item for each box, runs the steps, then refreshes the
 * touched items and the label records, all behind one savepoint. The touched item keys travel
 * through kavro.clausula_in under keys 1 and 2, which are cleared before the first box.
 */
#include "purchases/returns/TransferenciaCaixas.h"

#include "foundation/U_KAVRO.h"

#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"

#include <QRegularExpression>

namespace TransferenciaCaixas {

namespace {

// --- Statements --------------------------------------------------------------------------------

const char *const Pedido = R"(SELECT c.razao_social, p.codigo_empresa
  FROM kavro_ven.pedido p
  JOIN kavro_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND CAST(coalesce(p.situacao, ' ') AS text) <> ALL (CAST(:excluidas AS text[])))";

// The origin's items (an order without items is not found) and the
// destination's (outer joins: an order without items is found).
const char *const ItemOrigem = R"(SELECT i.sequencial_item_pedido, pr.descricao
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND (:codigo_produto = 0 OR pr.codigo_produto = :codigo_produto)
 ORDER BY i.sequencial_item)";
// The outer joins help only with product code 0: an order without items then gives one row whose
// item and description are null. With any other code the comparison against the null product
// fails, so such an order is not found.
const char *const ItemDestinoFiltro = R"(SELECT i.sequencial_item_pedido, pr.descricao
  FROM kavro_ven.pedido p
  LEFT JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  LEFT JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND (:codigo_produto = 0 OR pr.codigo_produto = :codigo_produto)
 ORDER BY i.sequencial_item)";

// Either test is enough: the product's own romaneio_composicao flag, where null counts as 0, or
// composicao_virtual giving 1 for its material.
const char *const VerificaComposto = R"(SELECT pr.codigo_produto
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND (coalesce(pr.romaneio_composicao, 0) = 1 OR kavro_mat.composicao_virtual(pr.codigo_material) = 1))";
// A product counts on either side of grupo_produto, as the group's own product or as the one
// replaced.
const char *const VerificaSimilar = R"(SELECT pr.codigo_produto
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND EXISTS (SELECT 1
                 FROM kavro_ven.grupo_produto g
                WHERE g.sequencial_produto = pr.sequencial_produto
                   OR g.produto_substituido = pr.sequencial_produto))";
// Not distinct: an order whose items hold products 10, 20 and 10 gives all three codes, in that
// order.
const char *const Produtos = R"(SELECT i.codigo_produto
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
 WHERE p.sequencial_pedido = :sequencial_pedido
 ORDER BY i.sequencial_item)";

// The product filter looks at the ordered product (pr), while the text shown is of the product in
// the box (pl), and the two can differ. Code 123 shows as "00000123 - " and its description. The
// outer join keeps a box whose product is not found, with an empty text. codigo_sif comes from
// item_tabela_pcp and falls back to lote_entrada only when that gives null. The box id settles the
// order of equal box numbers.
const char *const Caixas = R"(SELECT CAST(:tipo AS varchar(6)) AS tipo,
       l.id_item_pedido_lote,
       l.sequencial_item_pedido,
       l.numero_caixa,
       l.sequencial_produto,
       substr(to_char(pl.codigo_produto, 'FM00000000') || ' - ' || pl.descricao, 1, 250) AS produto,
       l.peso,
       l.data_producao,
       l.quantidade,
       pr.sequencial_produto AS produto_pedido,
       l.sequencial_produto AS produto_expedido,
       coalesce((SELECT max(t.sif) FROM kavro_pcp.item_tabela_pcp t WHERE t.numero_caixa = l.numero_caixa),
                (SELECT max(e.codigo_sif) FROM kavro_pcp.lote_entrada e WHERE e.numero_caixa = l.numero_caixa)) AS codigo_sif
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
  JOIN kavro_ven.item_pedido_lote l ON l.sequencial_item_pedido = i.sequencial_item_pedido
  LEFT JOIN kavro_ven.produto pl ON pl.sequencial_produto = l.sequencial_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND (:codigo_produto = 0 OR pr.codigo_produto = :codigo_produto)
 ORDER BY l.numero_caixa, l.id_item_pedido_lote)";

// The product itself first, then a product made of it.
const char *const ItemPedidoDestino = R"(SELECT i.sequencial_item_pedido
  FROM kavro_ven.pedido p
  JOIN kavro_ven.item_pedido i ON i.numero_pedido = p.numero_pedido
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo_produto
 WHERE p.sequencial_pedido = :sequencial_pedido
   AND (:sequencial_item_pedido = 0 OR i.sequencial_item_pedido = :sequencial_item_pedido)
   AND (pr.sequencial_produto = :sequencial_produto_expedido
        OR EXISTS (SELECT 1
                     FROM kavro_ven.composicao c
                    WHERE c.sequencial_produto = pr.sequencial_produto
                      AND c.sequencial_produto_filho = :sequencial_produto_expedido)
        OR EXISTS (SELECT 1
                     FROM kavro_ven.composicao c
                     JOIN kavro_ven.composicao c2 ON c2.sequencial_produto = c.sequencial_produto_filho
                    WHERE c.sequencial_produto = pr.sequencial_produto
                      AND c2.sequencial_produto_filho = :sequencial_produto_expedido))
 ORDER BY CASE WHEN pr.sequencial_produto = :sequencial_produto_expedido THEN 0 ELSE 1 END, i.sequencial_item)";

// The move of one box. "@ORIGEM" and "@DESTINO" mark the names read or
// written at the box's and at the target item's place; they become nothing
// (here) or "@MASTER" (the other site).
const char *const LigaReplicacao = "SELECT kavro.pkg_rpl__enable_replication_mode@LUGAR()";
// Pairs with the enabling call: movimento puts both around the writes, for the same places.
const char *const DesligaReplicacao = "SELECT kavro.pkg_rpl__disable_replication_mode@LUGAR()";
// A box is moved only from the item the list showed it on: a box another
// clerk moved meanwhile is not found (and, waiting on that clerk's lock, not
// moved twice).
const char *const AtualizaCaixa = R"(UPDATE kavro_ven.item_pedido_lote@ORIGEM
   SET sequencial_item_pedido = :seq_item_pedido_destino
 WHERE id_item_pedido_lote = :id_item_pedido_lote
   AND sequencial_item_pedido = :seq_item_pedido_origem)";
// Carries only the origin mark because it is used only when both places are the same, where the
// box keeps its id.
const char *const AtualizaConsistencia =
    "SELECT kavro_ven.pkg_item_pedido_lote__atualiza_consist_item_recepcao@ORIGEM(:id_item_pedido_lote)";
// The copy gets a new id from the destination's own routine, so the id the list showed is not
// valid there. FOR UPDATE holds the source row until ApagaCaixa removes it, and the item condition
// makes a box that has left its item copy no row.
const char *const CopiaCaixa = R"(INSERT INTO kavro_ven.item_pedido_lote@DESTINO
    (id_item_pedido_lote, id_lote, peso, numero_caixa, data_producao, sequencial_produto, quantidade,
     data_movimentacao, peso_embalagem, distribuido, id_lote_validade, id_item_prateleira, codigo_almoxarifado,
     sequencial_item_pedido, liberado, usuario_criacao)
SELECT kavro_ven.pkg_item_pedido_lote__proximo_id@DESTINO(), l.id_lote, l.peso, l.numero_caixa, l.data_producao,
       l.sequencial_produto, l.quantidade, l.data_movimentacao, l.peso_embalagem, l.distribuido, l.id_lote_validade,
       l.id_item_prateleira, l.codigo_almoxarifado, :seq_item_pedido_destino, 1, user
  FROM kavro_ven.item_pedido_lote@ORIGEM l
 WHERE l.id_item_pedido_lote = :id_item_pedido_lote
   AND l.sequencial_item_pedido = :seq_item_pedido_origem
   FOR UPDATE)";
// Repeats the id and item conditions of the copy, so it removes exactly the row that was copied.
const char *const ApagaCaixa = R"(DELETE FROM kavro_ven.item_pedido_lote@ORIGEM
 WHERE id_item_pedido_lote = :id_item_pedido_lote
   AND sequencial_item_pedido = :seq_item_pedido_origem)";

// Receipt consistency of a box for the source order, kept only by categories
// that generate it (read in this database's orders).
const char *const ApagaConsistencia = R"(DELETE FROM kavro_ven.consistencia_item_recepcao
 WHERE numero_caixa = :numero_caixa
   AND sequencial_pedido = :sequencial_pedido
   AND EXISTS (SELECT 1
                 FROM kavro_ven.pedido p
                 JOIN kavro_ven.categoria_pedido c ON c.sequencial_categoria_pedido = p.sequencial_categoria_pedido
                WHERE p.sequencial_pedido = :sequencial_pedido
                  AND c.gera_consistencia_entrada = 1))";

// The items touched: key 1 the source items, key 2 the destination items.
const char *const AtualizaItensOrigem =
    "SELECT kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido(numero) FROM kavro.clausula_in WHERE chave = 1";
// Only the updated table carries the place mark. clausula_in stays unmarked because the keys are
// written in this database, even when the items are at the other site.
const char *const MarcaItensDestino = R"(UPDATE kavro_ven.item_pedido@DESTINO
   SET expedido = 1
 WHERE sequencial_item_pedido IN (SELECT numero FROM kavro.clausula_in WHERE chave = 2))";
const char *const AtualizaItensDestino =
    "SELECT kavro_ven.pkg_item_pedido_lote__atualiza_item_pedido@DESTINO(numero) FROM kavro.clausula_in WHERE chave = 2";

// The latest label record of a box.
const char *const UltimaEtiqueta = R"(SELECT id_controle_etiqueta, sequencial_pedido_origem, sequencial_pedido_destino
  FROM kavro_ven.controle_etiqueta
 WHERE numero_caixa = :numero_caixa
 ORDER BY id_controle_etiqueta DESC
 LIMIT 1)";
// Deletes by the id just read, so older label records of the same box remain.
const char *const ApagaEtiqueta = "DELETE FROM kavro_ven.controle_etiqueta WHERE id_controle_etiqueta = :id_controle_etiqueta";
const char *const InsereEtiqueta = R"(INSERT INTO kavro_ven.controle_etiqueta
    (id_controle_etiqueta, numero_caixa, sequencial_pedido_origem, sequencial_pedido_destino,
     data_transferencia, usuario_transferencia)
VALUES (:id_controle_etiqueta, :numero_caixa, :sequencial_pedido_origem, :sequencial_pedido_destino,
     kavro.sysdate(), user))";

const char *const ProdutosNaoTransferidos =
    "Os seguintes produtos não estão cadastrados no pedido destino e não puderam ser transferidos.";

// --- Helpers -----------------------------------------------------------------------------------

const QString Marca = QStringLiteral("@MASTER");

// Anything but Remoto, Nenhum included, gives no mark and so means this database.
QString marcaDoLugar(Lugar L)
{
    return L == Lugar::Remoto ? Marca : QString();
}

// A database must exist under this name before any statement here runs.
Database &base()
{
    return *Database::FindDatabase(QStringLiteral("Data_Base"));
}

// A statement of this unit with its place markers resolved.
class Comando : public Query
{
public:
    // The text passes through TextoMaster here, so the output of lugares and noLugar may still
    // hold "@MASTER". Text already resolved by NoLugar has no mark left and passes unchanged.
    Comando(const QString &Sql) : Query(base()) { SQL.SetText(TextoMaster(Sql)); }
    // A name the statement does not have is skipped silently. The move relies on this: it gives
    // the same three values to every step, and the replication calls take none of them. A misspelt
    // name therefore raises nothing here.
    Comando &com(const char *Nome, const Variant &Valor)
    {
        if (Param *p = FindParam(QString::fromLatin1(Nome)))
            p->SetValue(Valor);
        return *this;
    }
};

// Marks each side on its own. With a remote origin, "item_pedido_lote@ORIGEM" becomes
// "item_pedido_lote@MASTER", which Comando then turns into the foreign table's name, while
// unmarked names stay in this database.
QString lugares(const char *Sql, Lugar Origem, Lugar Destino)
{
    QString s = QString::fromUtf8(Sql);
    s.replace(QStringLiteral("@ORIGEM"), marcaDoLugar(Origem));
    s.replace(QStringLiteral("@DESTINO"), marcaDoLugar(Destino));
    return s;
}

// Not to be confused with NoLugar, which moves every name of the statement: this one touches only
// the "@LUGAR" mark.
QString noLugar(const char *Sql, Lugar L)
{
    QString s = QString::fromUtf8(Sql);
    s.replace(QStringLiteral("@LUGAR"), marcaDoLugar(L));
    return s;
}

// One statement of a box's move; the box's own writes must touch its row.
struct Passo {
    QString sql;
    // When true, the step must affect exactly one row or the whole transfer is abandoned. It stays
    // false for routine calls, whose row count says nothing about the box.
    bool umaCaixa = false;
};

// The statements that move one box, by the places of the box and of its target.
std::vector<Passo> movimento(Lugar Origem, Lugar Destino)
{
    // Within one database the box row is only pointed at another item and keeps its id.
    // Replication mode is switched only when that database is the other site.
    if (Origem == Destino) {
        std::vector<Passo> s;
        if (Origem == Lugar::Remoto)
            s.push_back({noLugar(LigaReplicacao, Lugar::Remoto)});
        s.push_back({lugares(AtualizaCaixa, Origem, Destino), true});
        s.push_back({lugares(AtualizaConsistencia, Origem, Destino)});
        if (Origem == Lugar::Remoto)
            s.push_back({noLugar(DesligaReplicacao, Lugar::Remoto)});
        return s;
    }
    // Across databases the row cannot be updated in place, so it is copied and then deleted. The
    // copy must come first because it reads the source row. Replication mode is on at both sites
    // around the two writes.
    return {{noLugar(LigaReplicacao, Lugar::Local)},    {noLugar(LigaReplicacao, Lugar::Remoto)},
            {lugares(CopiaCaixa, Origem, Destino), true}, {lugares(ApagaCaixa, Origem, Destino), true},
            {noLugar(DesligaReplicacao, Lugar::Local)}, {noLugar(DesligaReplicacao, Lugar::Remoto)}};
}

} // namespace

// The name also fills the tipo column of the box list, cast to varchar(6): "REMOTO" just fits, and
// a longer name would be cut.
QString NomeLugar(Lugar L)
{
    switch (L) {
    case Lugar::Local:
        return QStringLiteral("LOCAL");
    case Lugar::Remoto:
        return QStringLiteral("REMOTO");
    case Lugar::Nenhum:
        break;
    }
    return QString();
}

QString TextoMaster(const QString &Sql)
{
    // Group 1 is the schema and group 2 the object: "kavro_ven.pedido@MASTER" becomes
    // "master_kavro_ven.pedido". The schema must begin with "kavro", so aliases such as
    // "p.situacao" are never touched, and case is ignored because statements come in both.
    static const QRegularExpression nome(QStringLiteral("\\b(kavro[a-z_]*)\\.([a-z_][a-z0-9_]*)@MASTER\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString s = Sql;
    s.replace(nome, QStringLiteral("master_\\1.\\2"));
    return s;
}

QString PeloMaster(const QString &Sql)
{
    // The lookahead skips a name already followed by "@", so a marked name is not marked twice.
    // The word boundary before it keeps the match from stopping short inside such a name.
    static const QRegularExpression nome(QStringLiteral("\\b(kavro[a-z_]*\\.[a-z_][a-z0-9_]*)\\b(?!@)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString s = Sql;
    s.replace(nome, QStringLiteral("\\1@MASTER"));
    return s;
}

QString NoLugar(const QString &Sql, Lugar L)
{
    // The local text goes through TextoMaster too, so a name marked by hand in it still reaches
    // the other site.
    return TextoMaster(L == Lugar::Remoto ? PeloMaster(Sql) : Sql);
}

std::optional<PedidoAchado> ProcuraPedido(double Pedido, const QStringList &SituacoesExcluidas)
{
    // This database wins when both hold the number. An order found here but in an excluded
    // situation does not end the search: the other site is still asked.
    for (Lugar l : {Lugar::Local, Lugar::Remoto}) {
        // The qualified name is needed because the parameter Pedido hides the statement of the
        // same name.
        Comando q(NoLugar(QString::fromUtf8(TransferenciaCaixas::Pedido), l));
        q.com("sequencial_pedido", Variant(Pedido));
        // Bound as an array for "<> ALL": an empty array excludes nothing, and a null situation is
        // compared as a single space.
        q.ParamByName(QStringLiteral("excluidas")).SetAsStrings(SituacoesExcluidas);
        q.Open();
        if (!q.IsEmpty())
            return PedidoAchado{l, q.FieldByName(QStringLiteral("razao_social")).AsString()};
    }
    return std::nullopt;
}

std::optional<ItemAchado> ProcuraItem(double Pedido, double CodigoProduto, bool Destino, Lugar L)
{
    // Both statements sort by sequencial_item, so the row read below is the order's first matching
    // item.
    Comando q(NoLugar(QString::fromUtf8(Destino ? ItemDestinoFiltro : ItemOrigem), L));
    q.com("sequencial_pedido", Variant(Pedido)).com("codigo_produto", Variant(CodigoProduto));
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return ItemAchado{q.FieldByName(QStringLiteral("sequencial_item_pedido")).AsFloat(),
                      q.FieldByName(QStringLiteral("descricao")).AsString()};
}

namespace {

// Serves statements whose only parameter is sequencial_pedido; only the presence of a row counts,
// not its values.
bool temLinhas(const char *Sql, double Pedido, Lugar L)
{
    Comando q(NoLugar(QString::fromUtf8(Sql), L));
    q.com("sequencial_pedido", Variant(Pedido));
    q.Open();
    return !q.IsEmpty();
}

} // namespace

bool PossuiComposto(double Pedido, Lugar L)
{
    return temLinhas(VerificaComposto, Pedido, L);
}

bool PossuiSimilar(double Pedido, Lugar L)
{
    return temLinhas(VerificaSimilar, Pedido, L);
}

std::vector<double> ProdutosDoPedido(double Pedido, Lugar L)
{
    Comando q(NoLugar(QString::fromUtf8(Produtos), L));
    q.com("sequencial_pedido", Variant(Pedido));
    q.Open();
    std::vector<double> produtos;
    for (q.First(); !q.Eof(); q.Next())
        produtos.push_back(q.FieldByName(QStringLiteral("codigo_produto")).AsFloat());
    return produtos;
}

QString SqlCaixas(Lugar L)
{
    return NoLugar(QString::fromUtf8(Caixas), L);
}

void PreparaCaixas(Query &Q, Lugar L, double Pedido, double CodigoProduto)
{
    // Closed before its text changes, and left closed: the caller opens it once the three
    // parameters are set.
    Q.Close();
    Q.SQL.SetText(SqlCaixas(L));
    Q.ParamByName(QStringLiteral("tipo")).SetValue(Variant(NomeLugar(L)));
    Q.ParamByName(QStringLiteral("sequencial_pedido")).SetValue(Variant(Pedido));
    Q.ParamByName(QStringLiteral("codigo_produto")).SetValue(Variant(CodigoProduto));
}

// An exact product match sorts before a product made of it, and equal matches go by the lower item
// key. If product 30 is made of 20, and 20 of 10, a box of 10 finds an item of 30, but a third
// level down is not searched.
double ItemDestino(double ProdutoExpedido, double Pedido, double ItemFiltro, Lugar L)
{
    Comando q(NoLugar(QString::fromUtf8(ItemPedidoDestino), L));
    q.com("sequencial_pedido", Variant(Pedido))
        .com("sequencial_item_pedido", Variant(ItemFiltro))
        .com("sequencial_produto_expedido", Variant(ProdutoExpedido));
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("sequencial_item_pedido")).AsFloat();
}

namespace {

// The label record of one box moved: a record of the same two orders (either
// direction) is undone, otherwise the move is recorded.
void registraEtiqueta(const QString &NumeroCaixa, double Origem, double Destino)
{
    // Only the box's newest record is compared. After moves 100 to 200 and 200 to 300, the newest
    // is (200, 300), so a move from 300 to 200 deletes it and leaves (100, 200). A move from 300
    // to 400 matches neither direction and adds a record.
    Comando ultima(QString::fromUtf8(UltimaEtiqueta));
    ultima.com("numero_caixa", Variant(NumeroCaixa));
    ultima.Open();
    if (!ultima.IsEmpty()) {
        const double o = ultima.FieldByName(QStringLiteral("sequencial_pedido_origem")).AsFloat();
        const double d = ultima.FieldByName(QStringLiteral("sequencial_pedido_destino")).AsFloat();
        if ((o == Origem && d == Destino) || (o == Destino && d == Origem)) {
            Comando(QString::fromUtf8(ApagaEtiqueta))
                .com("id_controle_etiqueta", ultima.FieldByName(QStringLiteral("id_controle_etiqueta")).Value())
                .ExecSQL();
            return;
        }
    }
    Comando(QString::fromUtf8(InsereEtiqueta))
        .com("id_controle_etiqueta", Variant(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_CONTROLE_ETIQUETA"))))
        .com("numero_caixa", Variant(NumeroCaixa))
        .com("sequencial_pedido_origem", Variant(Origem))
        .com("sequencial_pedido_destino", Variant(Destino))
        .ExecSQL();
}

} // namespace

Resultado TransfereCaixas(const Transferencia &T)
{
    Resultado r;
    QStringList faltantes;
    // Tells whether a failed commit may concern the other site as well, which decides the message
    // raised below.
    const bool outroBanco = T.lugarOrigem == Lugar::Remoto || T.lugarDestino == Lugar::Remoto;
    {
        // Declared before the savepoint, so it is destroyed after it: when an exception leaves
        // this block, the savepoint is dealt with first and the transaction last.
        OwnTransaction transacao(base());
        ScopedSavepoint ponto(base(), QStringLiteral("transfere_caixas"));
        // Keys left from earlier use would otherwise be refreshed, and marked as shipped, together
        // with this move's items.
        ExcluiClausulaIn(1);
        ExcluiClausulaIn(2);
        // Built once, since all boxes of a transfer share the same two places; only the bound
        // values change from box to box.
        const std::vector<Passo> move = movimento(T.lugarOrigem, T.lugarDestino);
        bool tocou = false;
        for (const Caixa &c : T.caixas) {
            const double item = ItemDestino(c.produtoExpedido, T.pedidoDestino, T.itemDestino, T.lugarDestino);
            // A box without a destination item is left where it is and does not stop the others.
            // Its product is noted for the message.
            if (item == 0) {
                // Only repeats in a row are dropped: boxes of products A, A, B give A, B. The
                // empty test must come first, because last() needs an element.
                if (faltantes.isEmpty() || faltantes.last() != c.produto)
                    faltantes << c.produto;
                continue;
            }
            for (const Passo &p : move) {
                Comando passo(p.sql);
                passo.com("id_item_pedido_lote", Variant(c.id))
                    .com("seq_item_pedido_origem", Variant(c.item))
                    .com("seq_item_pedido_destino", Variant(item))
                    .ExecSQL();
                // No row means the box left its item after the list was read. The exception leaves
                // before the commit, so boxes moved earlier in this loop are undone too. The order
                // number is formatted with 'f' and no decimals because the default would show
                // 1234567 as 1.23457e+06.
                if (p.umaCaixa && passo.RowsAffected() != 1)
                    throw Exception(QStringLiteral("A caixa %1 não está mais no pedido %2: as listas foram atualizadas e "
                                                   "nenhuma caixa foi transferida.")
                                        .arg(c.numeroCaixa, QString::number(T.pedidoOrigem, 'f', 0)));
            }
            // Reached only after every step of the box succeeded, so the lists hold no item of a
            // box that stayed.
            InsereClausulaIn(1, Variant(c.item));
            InsereClausulaIn(2, Variant(item));
            tocou = true;
            // A box that stays keeps its receipt consistency.
            Comando(QString::fromUtf8(ApagaConsistencia))
                .com("numero_caixa", Variant(c.numeroCaixa))
                .com("sequencial_pedido", Variant(T.pedidoOrigem))
                .ExecSQL();
            r.movidas << c.numeroCaixa;
        }
        // When no box moved, both key lists are empty and the refresh is skipped.
        if (tocou) {
            // The source refresh names this database's routine without a mark, so it cannot serve
            // a remote origin, whose item keys belong to the other site. It is also left out while
            // a return or an NF-e cancellation is running.
            if (T.lugarOrigem == Lugar::Local && !T.executandoDevolucao && !T.executandoCancelamentoNFe)
                Comando(QString::fromUtf8(AtualizaItensOrigem)).Open();
            // Runs for either destination: the mark sends the update, and the routine call after
            // it, to where the destination items live.
            Comando(lugares(MarcaItensDestino, T.lugarOrigem, T.lugarDestino)).ExecSQL();
            Comando(lugares(AtualizaItensDestino, T.lugarOrigem, T.lugarDestino)).Open();
        }
        // Only the boxes moved are recorded, also when some product was left out.
        for (const QString &caixa : r.movidas)
            registraEtiqueta(caixa, T.pedidoOrigem, T.pedidoDestino);
        // Released only after the label records are written, so a failure there also undoes the
        // moves.
        ponto.Release();
        try {
            transacao.Commit();
        } catch (const std::exception &e) {
            // A purely local failure, or one with no box moved, is raised unchanged. Otherwise the
            // boxes are named, because the state of the other site has to be checked there. Inside
            // a caller's transaction the real commit comes later, outside this handler.
            if (!outroBanco || r.movidas.isEmpty())
                throw;
            throw Exception(QStringLiteral("A transferência não pôde ser confirmada no banco de dados MASTER e foi "
                                           "desfeita neste banco. Confira no banco MASTER as caixas: %1.\n%2")
                                .arg(r.movidas.join(QStringLiteral(", ")), QString::fromUtf8(e.what())));
        }
    }
    // Not an error: the other boxes are already moved, and the caller gets the products left out
    // as text, one to a line.
    if (!faltantes.isEmpty())
        r.naoTransferidos = QString::fromUtf8(ProdutosNaoTransferidos) + QLatin1Char('\r') +
                            faltantes.join(QLatin1Char('\r'));
    return r;
}

QString MensagemRestaramItens()
{
    return QStringLiteral("Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem "
                          "transferidos para o Pedido de Destino! Por favor, clique novamente em \"Transferência "
                          "Expedição\" de todos os Pedidos de Destino");
}

} // namespace TransferenciaCaixas
