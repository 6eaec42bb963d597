#pragma once

// Statements of the manager's hooks into other services (GanchosEdoc).
namespace GanchosEdocSQL {

// The notes of the selection (IN-list 1) through their outgoing invoices.
#define VALTRINO_NOTAS_SELECIONADAS                                                                                    \
    "SELECT ns1.sequencial_romaneio FROM kavro_mat.nota_saida ns1"                                                    \
    "  JOIN kavro_nfe.nota_fiscal nf1 ON nf1.sequencial_nota_saida = ns1.sequencial_nota_saida"                      \
    " WHERE nf1.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)"

// What both monitoring runs read of a shipping list r: a transshipment goes
// under its master's number, its counts are its own.
#define VALTRINO_ROMANEIO_MONITORADO                                                                                    \
    " CASE WHEN coalesce(r.transbordo_carga, 0) = 1 THEN r.sequencial_romaneio_mestre ELSE r.sequencial_romaneio END" \
    "     AS sequencial_romaneio,"                                                                                       \
    " r.possui_romaneio_transbordo,"                                                                                     \
    " (SELECT count(*) FROM kavro_mat.nota_saida x"                                                                      \
    "   WHERE x.sequencial_romaneio = r.sequencial_romaneio AND coalesce(x.situacao, 'G') = 'G') AS possui_nota_pendentes," \
    " (SELECT count(*) FROM kavro_mat.nota_saida x"                                                                      \
    "   WHERE x.sequencial_romaneio = r.sequencial_romaneio AND x.situacao = 'I') AS possui_nota_aprovadas,"            \
    " coalesce(r.status_monitoramento, 'P') AS status_monitoramento,"                                                    \
    " r.codigo_empresa"

// The shipping lists of the selected notes as trip-monitoring candidates
// (layout "R").
inline constexpr const char *RomaneiosMonitoramento =
    "SELECT coalesce(t.utiliza_sistema_monitoramento, 0) AS utiliza_sistema_monitoramento, r.protocolo_envio_moni,"
    VALTRINO_ROMANEIO_MONITORADO R"(
  FROM kavro_ven.romaneio r
  LEFT JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
 WHERE r.sequencial_romaneio IN ()" VALTRINO_NOTAS_SELECIONADAS R"()
 ORDER BY r.sequencial_romaneio
)";

// The shipping lists of the window (IN-list 14) whose company monitors its
// trips through Trafegus (layout "T").
inline constexpr const char *RomaneiosTrafegus =
    "SELECT coalesce(p.utiliza_monitoramento_viagem, 0) AS utiliza_monitoramento_viagem," VALTRINO_ROMANEIO_MONITORADO R"(
  FROM kavro_ven.romaneio r
  JOIN kavro_ven.parametros p ON p.codigo_empresa = r.codigo_empresa
 WHERE r.sequencial_romaneio IN (SELECT numero FROM kavro.clausula_in WHERE chave = 14)
   AND p.utiliza_monitoramento_viagem = 1
   AND p.layout_integracao = 'T'
 ORDER BY r.sequencial_romaneio
)";

// The issued invoices' shipping lists of customers in the traceability.
inline constexpr const char *RomaneiosSafeTrace = R"(
SELECT DISTINCT ns.sequencial_romaneio, r.codigo_empresa
  FROM kavro_mat.nota_saida ns
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = ns.sequencial_nota_saida
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
  JOIN kavro_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND ns.situacao = 'I'
   AND coalesce(c.ativo_safe_trace, 0) = 1
 ORDER BY ns.sequencial_romaneio
)";

// The selected notes of Duzevare Rod customers (credit-analysis form 2).
// filtrarAutorizada 0: every note; 1: the authorised ones, and FS-DA notes
// still in processing when the analysis type sends those.
inline constexpr const char *SupplierPayClientes = R"(
SELECT DISTINCT nf.id_nota_fiscal, nf.especie || ' ' || nf.numero_documento AS documento
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido
  JOIN kavro_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
  JOIN kavro_fin.tipo_analise_credito tac ON tac.id_tipo_analise_credito = c.forma_analise_credito
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND coalesce(c.forma_analise_credito, 0) = 2
   AND (:filtrarAutorizada = 0
        OR (nf.situacao = 'A' AND coalesce(nf.forma_emissao, 1) <> 5)
        OR (nf.situacao = 'A' AND nf.forma_emissao = 5 AND coalesce(tac.supplier_envio_nfe_fsda, 0) = 0)
        OR (nf.situacao IN ('P', 'A') AND nf.forma_emissao = 5 AND tac.supplier_envio_nfe_fsda = 1))
 ORDER BY nf.id_nota_fiscal
)";

// A cancelled note of a Duzevare Rod order not yet cancelled there.
inline constexpr const char *SupplierNotaCancelamento = R"(
SELECT nf.id_nota_fiscal
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido
  JOIN kavro_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
 WHERE nf.id_nota_fiscal = :id_nota_fiscal
   AND p.supplier_codigo_transacao IS NOT NULL
   AND nf.data_cancelamento IS NOT NULL
   AND nf.supplier_pay_data_cancelada IS NULL
   AND coalesce(c.forma_analise_credito, 0) = 2
)";

inline constexpr const char *SupplierPayPreAutorizacao =
    "SELECT kavro_ven.pkg_supplier_pay__revalidarpreautorizacao(:p_id_nota_fiscal)";
inline constexpr const char *SupplierPayFaturamento = "SELECT kavro_ven.pkg_supplier_pay__enviarfaturamento(:p_id_nota_fiscal)";
inline constexpr const char *SupplierPayBoletos = "SELECT kavro_ven.pkg_supplier_pay__solicitarboletos(:p_id_nota_fiscal)";
inline constexpr const char *SupplierPayCancelamento =
    "SELECT kavro_ven.pkg_supplier_pay__cancelarfaturamento(:p_id_nota_fiscal)";

// ---- Boletos -----------------------------------------------------------------

// The species and accounts of the titles of the boleto invoices (IN-list 9,
// their sequencial_nota_saida) of the notes of IN-list 7, for the
// homologation check: a duplicata invoice's titles print no boleto.
inline constexpr const char *HomologacaoBoletos = R"(
SELECT DISTINCT x.id_especie_cobranca, x.sequencial_conta_corrente, x.supplier_codigo_autorizacao,
       cc.numero_conta || '-' || cc.digito AS conta
  FROM (SELECT tr.id_especie_cobranca, tr.supplier_codigo_autorizacao,
               coalesce(tr.seq_conta_correspondente, tr.sequencial_conta_corrente, b.sequencial_conta_corrente)
                   AS sequencial_conta_corrente
          FROM kavro_fin.titulo_receber tr
          JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_titulo_receber = tr.sequencial_titulo_receber
          JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = rel.sequencial_nota_saida
          LEFT JOIN kavro_fin.banco b ON b.codigo_banco = tr.codigo_banco
         WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 7)
           AND rel.sequencial_nota_saida IN (SELECT numero FROM kavro.clausula_in WHERE chave = 9)) x
  LEFT JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = x.sequencial_conta_corrente
 ORDER BY 1, 2
)";

// True when a title of the invoices of IN-list 9 is still open.
inline constexpr const char *TituloAberto = R"(
SELECT 1
  FROM kavro_fin.titulo_receber tr
  JOIN kavro_fin.relacionamento_titulo_receber rel ON rel.sequencial_titulo_receber = tr.sequencial_titulo_receber
 WHERE rel.sequencial_nota_saida IN (SELECT numero FROM kavro.clausula_in WHERE chave = 9)
   AND tr.data_baixa IS NULL
 LIMIT 1
)";

// The digitable line of a note's boleto (null while none).
inline constexpr const char *LinhaDigitavelNota = R"(
SELECT kavro_nfe.pkg_nota_fiscal__linha_digitavel_nota(:id_nota_fiscal)
)";

// PlugBoleto: the outgoing invoices of the shipping lists of IN-list 13
// (through their master list); the titles of the invoices of the selected
// notes; the titles of the run (IN-list 12); the remittance type of an
// account; the bank's or account's boleto observation.
inline constexpr const char *NotasPlugBoleto = R"(
SELECT nf.id_nota_fiscal, ns.sequencial_nota_saida
  FROM kavro_mat.nota_saida ns
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = ns.sequencial_nota_saida
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
 WHERE coalesce(r.sequencial_romaneio_mestre, r.sequencial_romaneio) IN (SELECT numero FROM kavro.clausula_in WHERE chave = 13)
 ORDER BY ns.sequencial_nota_saida
)";
inline constexpr const char *TitulosNotasSelecionadas = R"(
SELECT DISTINCT rel.sequencial_titulo_receber
  FROM kavro_fin.relacionamento_titulo_receber rel
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = rel.sequencial_nota_saida
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
 ORDER BY 1
)";
inline constexpr const char *SolicitaPlugBoleto = R"(
SELECT tr.sequencial_titulo_receber AS SEQUENCIAL_TITULO_RECEBER, tr.valor AS VALOR,
       tr.id_integracao_plugboleto AS ID_INTEGRACAO_PLUGBOLETO
  FROM kavro_fin.titulo_receber tr
 WHERE tr.sequencial_titulo_receber IN (SELECT numero FROM kavro.clausula_in WHERE chave = 12)
 ORDER BY tr.sequencial_titulo_receber
)";
inline constexpr const char *TipoRemessaConta =
    "SELECT tipo_remessa FROM kavro_fin.conta_corrente WHERE sequencial_conta_corrente = :sequencial_conta_corrente";

// ---- Card pre-authorisation ------------------------------------------------------

// The authorised selected notes whose order is paid by a card species with
// checkout integration.
inline constexpr const char *VendasCartao = R"(
SELECT DISTINCT nf.id_nota_fiscal, nf.especie || ' ' || nf.numero_documento AS documento, p.sequencial_pedido,
       ec.tipo_integracao_api, nf.valor_total
  FROM kavro_nfe.nota_fiscal nf
  JOIN kavro_mat.nota_saida ns ON ns.sequencial_nota_saida = nf.sequencial_nota_saida
  JOIN kavro_fin.cliente c ON c.codigo_cliente = ns.codigo_cliente
  JOIN kavro_ven.pedido p ON p.sequencial_pedido = ns.sequencial_pedido
  JOIN kavro_fin.especie_cobranca ec ON ec.id_especie_cobranca = p.id_especie_cobranca
 WHERE nf.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND nf.situacao = 'A'
   AND ec.tipo = 'CT'
   AND ec.tipo_integracao_api = 1
 ORDER BY nf.id_nota_fiscal
)";

// The newest payment read of the order's checkout.
inline constexpr const char *HistoricoTransacaoCartao = R"(
SELECT h.id_historico_transacao_cartao, h.sequencial_pedido, h.operacao, h.data, h.vigencia_autorizacao, h.valor,
       h.status,
       CASE h.status WHEN 1 THEN 'Pendente' WHEN 2 THEN 'Pago' WHEN 3 THEN 'Negado' WHEN 4 THEN 'Expirado'
                     WHEN 5 THEN 'Cancelado' WHEN 6 THEN 'Não Finalizado' WHEN 7 THEN 'Autorizado'
                     ELSE 'Chargeback' END AS descricao_status,
       h.link_preautorizacao, h.motivo, h.bandeira, h.codigo_autorizacao, h.data_evento,
       kavro.sysdate() AS agora
  FROM kavro_ven.historico_transacao_cartao h
 WHERE h.sequencial_pedido = :sequencial_pedido
   AND h.operacao = 'F'
 ORDER BY h.data DESC, h.id_historico_transacao_cartao DESC
 LIMIT 1
)";

#undef VALTRINO_NOTAS_SELECIONADAS
#undef VALTRINO_ROMANEIO_MONITORADO

} // namespace GanchosEdocSQL
