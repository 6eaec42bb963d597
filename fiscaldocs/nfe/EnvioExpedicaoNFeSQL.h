#pragma once

// Statements of the carrier e-mail and the expedition files (EnvioExpedicaoNFe).
namespace EnvioExpedicaoNFeSQL {

// Every outgoing note of the shipping lists that hold a note of IN-list 15,
// for carriers that want the e-mail; newest list first.
inline constexpr const char *NotasTransportadora = R"(
SELECT ns.sequencial_romaneio, t.sequencial_transportadora, t.id_auto_texto,
       ns.numero_pedido AS sequencial_pedido, nf.numero_documento AS nota_saida, nf.data_emissao, nf.chave_acesso,
       ns.peso_bruto, nf.valor_total, r.placa_veiculo, t.razao_social
  FROM kavro_mat.nota_saida ns
  JOIN kavro_nfe.nota_fiscal nf ON nf.sequencial_nota_saida = ns.sequencial_nota_saida
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = ns.sequencial_romaneio
  JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = r.sequencial_transportadora
 WHERE coalesce(t.enviar_email_transportadora, 0) = 1
   AND ns.sequencial_romaneio IN (SELECT ns1.sequencial_romaneio
                                    FROM kavro_mat.nota_saida ns1
                                    JOIN kavro_nfe.nota_fiscal nf1 ON nf1.sequencial_nota_saida = ns1.sequencial_nota_saida
                                   WHERE nf1.id_nota_fiscal IN (SELECT numero FROM kavro.clausula_in WHERE chave = 15))
 ORDER BY ns.sequencial_romaneio DESC, nf.numero_documento, nf.id_nota_fiscal
)";

inline constexpr const char *AutoTexto = R"(
SELECT assunto, mensagem, id_processo_notificacao FROM kavro.auto_texto WHERE id_auto_texto = :id_auto_texto
)";

// The carrier's addresses, with the company's sender and name.
inline constexpr const char *EmailsTransportadora = R"(
SELECT DISTINCT ee.email AS destino, e.mail_faturamento_saida AS remetente, e.razao_social
  FROM kavro_fis.empresa e
  JOIN kavro_ven.transportadora t ON t.sequencial_transportadora = :sequencial_transportadora
  JOIN kavro_ven.entidade_email ee ON ee.id_entidade = t.id_entidade
 WHERE e.codigo_empresa = :codigo_empresa
   AND ee.email IS NOT NULL
 ORDER BY ee.email
)";

inline constexpr const char *ClienteExpedicao = R"(
SELECT coalesce(enviar_arquivo_expedicao_email, 0) AS enviar_arquivo_expedicao_email, id_layout_arquivo_exp_rec
  FROM kavro_fin.cliente
 WHERE id_entidade = :id_entidade
 ORDER BY codigo_cliente
 LIMIT 1
)";

inline constexpr const char *VerificaLayout = R"(
SELECT coalesce(ativo, 0) AS ativo, coalesce(expedicao, 0) AS expedicao, formato
  FROM kavro_ven.layout_arquivo_exp_rec
 WHERE id_layout_arquivo_exp_rec = :id_layout
)";

// The layout's fields in order; a field the catalogue does not know keeps
// its row with no description, so that it is refused by name.
inline constexpr const char *CamposLayout = R"(
SELECT a.campo, d.descricao, a.formato
  FROM kavro_ven.v_arquivo_expedicao a
  LEFT JOIN kavro_ven.v_exp_expedicao_campos_disp d ON upper(d.campo) = upper(a.campo)
 WHERE a.id_layout_arquivo_exp_rec = :id_layout
 ORDER BY a.ordem, a.id_layout_exp_rec_campos
)";

inline constexpr const char *EmailsCliente = R"(
SELECT DISTINCT email FROM kavro_ven.entidade_email
 WHERE id_entidade = :id_entidade AND tipo_mail = 'FA' AND email IS NOT NULL
 ORDER BY email
)";

// The expedition-file template of the company and the sender of process 7.
inline constexpr const char *AutoTextoExpedicao = R"(
SELECT at.assunto, at.mensagem, pn.remetente_default
  FROM kavro_ven.parametros p
  JOIN kavro.auto_texto at ON at.id_auto_texto = p.id_auto_texto_exped_fat_email
  LEFT JOIN kavro.processo_notificacao pn ON pn.id_processo_notificacao = 7
 WHERE p.codigo_empresa = :codigo_empresa
)";

inline constexpr const char *ViewDados = "kavro_ven.v_dados_layout_arquivo_exp_rec";

} // namespace EnvioExpedicaoNFeSQL
