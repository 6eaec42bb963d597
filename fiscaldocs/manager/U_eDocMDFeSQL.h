#pragma once

// The statements of the manager's MDF-e row (U_eDocMDFe.cpp).
namespace U_eDocMDFeSQL {

// The columns of the MDF-e list and of the selection.
#define MDFE_COLUNAS_LISTA                                                                                                  \
    "'MDF'::varchar AS especie, m.*, "                                                                                       \
    "substr(kavro_fis.pkg_mdfe__descricao_situacao(m.situacao_mdfe), 1, 100) AS descricao_situacao, "                        \
    "substr(kavro_fis.pkg_mdfe__descricao_forma_emissao(m.forma_emissao), 1, 100) AS modo, "                                \
    "substr(kavro_fis.pkg_mdfe__descricao_tipo_emitente(m.tipo_emitente), 1, 100) AS descricao_tipo_emitente, "             \
    "COALESCE(m.total_quantidade_cte, 0) + COALESCE(m.total_quantidade_ct, 0) + COALESCE(m.total_quantidade_nfe, 0) "       \
    "+ COALESCE(m.total_quantidade_nf, 0) AS total_quantidade_doc"

// Q_MDFe: the MDF-e of IN-list 16 closed for issue.
inline constexpr const char *MDFe = "SELECT 1 AS sel, " MDFE_COLUNAS_LISTA R"(, ''::varchar AS linha_digitavel
  FROM kavro_fis.mdfe m
 WHERE m.id_mdfe IN (SELECT numero FROM kavro.clausula_in WHERE chave = 16)
   AND m.situacao_fechamento = 'F'
 ORDER BY m.numero_mdfe)";

// Q_MDFeRomaneioViagem: the list's text on a shipping list or a trip: the
// MDF-e of the master list of the shipping list (the list itself without
// one) and those of the trip, closed for issue, unticked.
inline constexpr const char *MDFeRomaneioViagem = "SELECT 0 AS sel, " MDFE_COLUNAS_LISTA R"(, ''::varchar AS linha_digitavel
  FROM kavro_fis.mdfe m
 WHERE m.situacao_fechamento = 'F'
   AND (m.sequencial_romaneio = (SELECT COALESCE(r.sequencial_romaneio_mestre, r.sequencial_romaneio)
                                   FROM kavro_ven.romaneio r
                                  WHERE r.sequencial_romaneio = :sequencial_romaneio)
        OR m.id_cte_viagem = :id_cte_viagem)
 ORDER BY m.numero_mdfe)";

// Q_VerificaFatVia_MDFe: whether a shipping list (its master) or a trip
// has MDF-e, whatever their situation.
inline constexpr const char *VerificaFatViaMDFe = R"(SELECT m.id_mdfe
  FROM kavro_fis.mdfe m
 WHERE m.sequencial_romaneio = (SELECT COALESCE(r.sequencial_romaneio_mestre, r.sequencial_romaneio)
                                  FROM kavro_ven.romaneio r
                                 WHERE r.sequencial_romaneio = :sequencial_romaneio)
UNION
SELECT m.id_mdfe
  FROM kavro_fis.mdfe m
 WHERE m.id_cte_viagem = :id_cte_viagem)";

// Q_MDFeSelecionado: the ticked MDF-e (IN-list 1) with their protocol and
// the event time of their authorisation.
inline constexpr const char *MDFeSelecionado = "SELECT 1 AS sel, " MDFE_COLUNAS_LISTA R"(,
       replace(to_char(m.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T') AS data_hora_evento
  FROM kavro_fis.mdfe m
 WHERE m.id_mdfe IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1))";

#undef MDFE_COLUNAS_LISTA

// verificarSelecaoMDFe: a ticked MDF-e a send ('E', only from typing) or a
// resolve ('R', only in processing) may not take.
inline constexpr const char *ForaDaSituacao = R"(SELECT m.numero_mdfe, m.id_mdfe
  FROM kavro_fis.mdfe m
 WHERE m.id_mdfe IN (SELECT numero FROM kavro.clausula_in WHERE chave = 1)
   AND ((:operacao = 'E' AND m.situacao_mdfe <> 'D') OR (:operacao = 'R' AND m.situacao_mdfe <> 'P')))";

// An invoice of the MDF-e's shipping list that is not yet valid (neither
// authorised, transmitted nor cancelled, nor in editing on security paper).
inline constexpr const char *NotaRomaneioNaoValida = R"(SELECT m.numero_mdfe, f.numero_documento
  FROM kavro_fis.mdfe m
  JOIN kavro_mat.nota_saida n ON n.sequencial_romaneio = m.sequencial_romaneio
  JOIN kavro_nfe.nota_fiscal f ON f.sequencial_nota_saida = n.sequencial_nota_saida
 WHERE f.situacao NOT IN ('A', 'T', 'C')
   AND NOT (f.situacao = 'D' AND f.forma_emissao = 2)
   AND m.id_mdfe = :id_mdfe
   AND m.sequencial_romaneio = :sequencial_romaneio
 ORDER BY m.numero_mdfe, f.numero_documento
 LIMIT 1)";

// Q_EncerramentoMDFe: the closing event's data; the event time is now with
// the session's offset, the closing date today when none was set.
inline constexpr const char *EncerramentoMDFe = R"(SELECT m.id_mdfe,
       m.numero_mdfe,
       m.data_encerramento,
       m.situacao_mdfe,
       m.chave_acesso,
       m.emitente_cnpj AS cnpj,
       to_char(kavro.sysdate(), 'YYYY-MM-DD"T"HH24:MI:SS') || to_char(now(), 'TZH:TZM') AS data_hora_evento,
       to_char(COALESCE(m.data_encerramento, kavro.sysdate()), 'YYYY-MM-DD') AS data_encerramento_mdfe,
       m.numero_protocolo,
       m.emitente_uf_codigo_ibge,
       m.emitente_municipio_codigo
  FROM kavro_fis.mdfe m
 WHERE m.id_mdfe = :id_mdfe)";

// Q_CancelamentoMDFe.
inline constexpr const char *CancelamentoMDFe = R"(SELECT m.id_mdfe,
       m.numero_mdfe,
       m.justificativa_cancelamento,
       m.data_cancelamento,
       m.situacao_mdfe,
       m.chave_acesso,
       m.emitente_cnpj AS cnpj,
       COALESCE(m.data_cancelamento, kavro.sysdate()) AS data_cancelamento_mdfe,
       to_char(kavro.sysdate(), 'YYYY-MM-DD"T"HH24:MI:SS') || to_char(now(), 'TZH:TZM') AS data_hora_evento
  FROM kavro_fis.mdfe m
 WHERE m.id_mdfe = :id_mdfe)";

// pesquisarCondutor: the employees of the drivers' function.
inline constexpr const char *PesquisaCondutor = R"(SELECT f.codigo_funcionario "Código", e.cpf_cnpj "CPF", f.nome "Nome"
  FROM kavro_rh.funcionario f, kavro_ven.entidade e
 WHERE f.id_entidade = e.id_entidade
   AND f.codigo_funcao IN (SELECT c.codigo_funcao_motorista FROM kavro.config_kavro c)
 ORDER BY f.codigo_funcionario)";

// Q_DadosCondutorMDFe: the employee of a code and its entity; the CPF in
// digits, as the event takes it.
inline constexpr const char *DadosCondutorMDFe = R"(SELECT e.id_entidade,
       kavro.so_numero(e.cpf_cnpj) AS cpf_cnpj,
       f.nome
  FROM kavro_rh.funcionario f
  JOIN kavro_ven.entidade e ON e.id_entidade = f.id_entidade
 WHERE f.codigo_funcionario = :codigo)";

// Q_MDFeEmail: the billing addresses of the recipients of the MDF-e's
// CT-e, of its NF-e, of its other documents, and of its issuer.
inline constexpr const char *MDFeEmail = R"(SELECT DISTINCT trim(em.email) AS email
  FROM kavro_ven.entidade_email em
 WHERE em.tipo_mail = 'FA'
   AND trim(em.email) <> ''
   AND em.id_entidade IN (SELECT c.destinatario_id_entidade
                            FROM kavro_fis.mdfe_documento d
                            JOIN kavro_fis.cte c ON c.id_cte = d.id_cte
                           WHERE d.id_mdfe = :id_mdfe
                          UNION
                          SELECT n.id_entidade_dest
                            FROM kavro_fis.mdfe_documento d
                            JOIN kavro_nfe.nota_fiscal n ON n.id_nota_fiscal = d.id_nota_fiscal
                           WHERE d.id_mdfe = :id_mdfe
                          UNION
                          SELECT d.destinatario_id_entidade
                            FROM kavro_fis.mdfe_documento d
                           WHERE d.id_mdfe = :id_mdfe
                             AND d.id_cte IS NULL
                             AND d.id_nota_fiscal IS NULL
                          UNION
                          SELECT m.emitente_id_entidade
                            FROM kavro_fis.mdfe m
                           WHERE m.id_mdfe = :id_mdfe)
 ORDER BY 1)";

inline constexpr const char *ObservacaoMDFe = "UPDATE kavro_fis.mdfe SET informacao_complementar = :observacoes WHERE id_mdfe = :id";

} // namespace U_eDocMDFeSQL
