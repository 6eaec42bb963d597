/*
 * Builds the SQL texts from which boletos, duplicatas and their e-mails take their data; nothing
 * is executed here. The title queries come from one template, in which Monta first swaps the
 * markers that differ between the two variants and then expands the account markers into CASE
 * expressions. The texts for a single title and for a list with the integration key wrap the Laser
 * variant, so a change to the template reaches them too. The duplicata text joins two copies of
 * one selection, and the remaining queries are fixed constants. Selections of several records read
 * their keys from kavro.clausula_in, which has to be filled under the right chave before the query
 * is opened.
 */
#include "boleto/emissao/ConsultasBoleto.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// A column of the title's own account (ct) when the title names one, else of
// its bank's default account (cc).
QString ContaTitulo(const QString &coluna)
{
    // The test is on the title's account key, not on the column. For "digito" the result is
    // ct.digito whenever the title names an account, even if that digit is null; there is no
    // fallback to cc column by column.
    return QStringLiteral("CASE WHEN tr.sequencial_conta_corrente IS NOT NULL THEN ct.%1 ELSE cc.%1 END").arg(coluna);
}

// A column of the correspondent account (ctc) when the title has one, else
// of the title's account.
QString ContaCorrespondente(const QString &coluna)
{
    // The ELSE branch holds the complete CASE of ContaTitulo, which gives three levels:
    // correspondent, title's account, bank's default account. Both arguments go in with one arg
    // call, so the inserted expression is not itself searched for place markers.
    return QStringLiteral("CASE WHEN tr.seq_conta_correspondente IS NOT NULL THEN ctc.%1 ELSE %2 END")
        .arg(coluna, ContaTitulo(coluna));
}

// The billing address when the customer has one, else the main one.
QString EnderecoCliente(const QString &cobranca, const QString &principal, const QString &temCobranca)
{
    // The arguments are passed in another order than the parameters: the condition fills %1, the
    // billing column %2 and the main column %3. Callers give the same condition for street,
    // district, postcode, city and state, so one address is taken as a whole; a null billing
    // district stays null instead of being filled from the main address.
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(temCobranca, cobranca, principal);
}

// The text both title queries are made from; {NOME} marks what differs.
const char *const Modelo = R"SQL(SELECT t.*,
       CASE WHEN t.DIAS_PROTESTO > 0
            THEN to_char(t.DATA_VENCIMENTO + CAST(t.DIAS_PROTESTO AS integer), 'DD/MM/YYYY') END AS DATA_PROTESTO,
       round(t.VALOR * COALESCE(t.DESCONTO, 0) / 100, 2) AS VALOR_DESCONTO,
       to_char(t.DATA_VENCIMENTO, 'DDD') || right(to_char(t.DATA_VENCIMENTO, 'YYYY'), 1) AS VENCIMENTO_JULIANO,
       kavro_fin.pkg_remessa__formata_codigo_cedente(t.CODIGO_BANCO,
           COALESCE(t.CODIGO_CEDENTE, '') || COALESCE(t.DIGITO_CEDENTE, '')) AS CODIGO_CEDENTE_FORMATADO
  FROM (SELECT DISTINCT
       tr.sequencial_titulo_receber AS SEQUENCIAL_TITULO_RECEBER,
       tr.data_emissao AS DATA_EMISSAO,
       tr.numero_titulo_banco AS NUMERO_TITULO_BANCO,
       tr.desconto AS DESCONTO,
       tr.data_desconto AS DATA_DESCONTO,
       tr.mora_diaria AS MORA_DIARIA,
       tr.seq_conta_correspondente AS SEQ_CONTA_CORRESPONDENTE,
       tr.banco_correspondente AS BANCO_CORRESPONDENTE,
       tr.supplier_codigo_autorizacao AS SUPPLIER_CODIGO_AUTORIZACAO,
       COALESCE(CASE b.numero_documento_boleto
                     WHEN 'P' THEN CAST(nf.numero_pedido AS varchar)
                     WHEN 'N' THEN CAST(nf.nota_saida AS varchar)
                     ELSE tr.numero_titulo END, tr.numero_titulo) AS NUMERO_TITULO,
       COALESCE(CASE b.numero_documento_boleto
                     WHEN 'P' THEN (SELECT CAST(r2.numero_pedido AS varchar)
                                      FROM kavro_fin.relacionamento_titulo_receber r2
                                     WHERE r2.sequencial_titulo_receber = tr.sequencial_titulo_receber
                                       AND r2.numero_pedido IS NOT NULL
                                     ORDER BY r2.id_relacionamento_titulo_receber LIMIT 1)
                     WHEN 'N' THEN (SELECT CAST(n2.nota_saida AS varchar)
                                      FROM kavro_fin.relacionamento_titulo_receber r2
                                      JOIN kavro_mat.nota_saida n2 ON n2.sequencial_nota_saida = r2.sequencial_nota_saida
                                     WHERE r2.sequencial_titulo_receber = tr.sequencial_titulo_receber
                                     ORDER BY r2.id_relacionamento_titulo_receber LIMIT 1)
                     ELSE tr.numero_titulo END, tr.numero_titulo) AS NUMERO_DOCUMENTO,
       CASE WHEN :OPCAO_VALOR = 2 THEN :DATA_BASE
            WHEN e.impressao_vencimento_fat = 'O' THEN tr.data_vencimento_original
            ELSE tr.data_vencimento END AS DATA_VENCIMENTO,
       to_char(CASE WHEN e.impressao_vencimento_fat = 'O' THEN tr.data_vencimento_original
                    ELSE tr.data_vencimento END, 'DDMMYY') AS DATA_VENCIMENTO_HSBC,
       COALESCE(CASE :OPCAO_VALOR
                     WHEN 0 THEN tr.valor
                     WHEN 1 THEN kavro_fin.pkg_titulo_receber__valor_aberto(tr.sequencial_titulo_receber,
                                     CASE WHEN COALESCE(tr.codigo_indice, 1) = 1 THEN CAST(kavro.sysdate() AS date)
                                          ELSE :DATA_BASE END)
                     ELSE kavro_fin.pkg_titulo_receber__valor_atualizado(tr.sequencial_titulo_receber, :DATA_BASE)
                END, 0) AS VALOR,
       tr.codigo_empresa_local AS EMPRESA_LOCAL,
       c.razao_social AS RAZAO_SOCIAL,
       c.razao_social AS NOME_CLIENTE,
       {CNPJ_CLIENTE} AS CNPJ_CLIENTE,
       c.tipo_pessoa AS TIPO_INSCRICAO,
       c.codigo_cliente AS CODIGO_CLIENTE,
       {ENDERECO} AS ENDERECO,
       {BAIRRO} AS BAIRRO,
       kavro.so_numero({CEP}) AS CEP,
       COALESCE(cid.descricao, {CIDADE}) AS CIDADE,
       COALESCE(cid.uf, {UF}) AS UF,
       TRIM(COALESCE(c.endereco, '') || ', ' || COALESCE(c.numero, '') || ' - ' || COALESCE(c.bairro, ''))
           AS ENDERECO_BAIRRO_CLIENTE,
       'CEP: ' || COALESCE(c.cep_cobranca, '') || ' - ' || COALESCE(c.cidade_cobranca, '') AS CEP_CIDADE_CLIENTE,
       'CEP: ' || COALESCE(ec.cep, '') || ' - ' || COALESCE(ec.cidade, '') || ' - ' || COALESCE(ec.uf, '')
           AS COMPLEMENTO_CEDENTE,
       c.codigo_cliente || '/' || COALESCE(CAST({REPRESENTANTE} AS varchar), '') AS CODIGO_CLIENTE_REPRESENTANTE,
       emp.codigo_empresa AS CODIGO_EMPRESA,
       emp.cnpj AS CNPJ,
       emp.razao_social AS NOME_EMPRESA,
       emp.email_financeiro AS EMAIL_FINANCEIRO,
       e.valor_minimo_boleto AS VALOR_MINIMO_BOLETO,
       COALESCE(e.nao_emite_boleto_faturamento, 0) AS NAO_EMITE_BOLETO_FATURAMENTO,
       e.taxa_adicional AS TAXA_ADICIONAL,
       e.multa AS MULTA,
       e.id_especie_cobranca AS ID_ESPECIE_COBRANCA,
       COALESCE(e.tipo_identificador_boleto, 4) AS TIPO_IDENTIFICADOR_BOLETO,
       COALESCE(e.cobranca_registrada, 1) AS COBRANCA_REGISTRADA,
       e.percentual_mora_diaria AS PERCENTUAL_MORA_DIARIA,
       e.impressao_vencimento_fat AS IMPRESSAO_VENCIMENTO_FAT,
       e.codigo_carteira AS CARTEIRA,
       ' ' AS INSTRUCAO,
       ' ' AS OBSERVACAO_ESPECIE,
       CASE WHEN c.utiliza_mora_diaria = 1 THEN c.percentual_mora_diaria ELSE e.percentual_mora_diaria END / 100
           AS MORA,
       b.codigo_banco AS CODIGO_BANCO,
       b.numero_documento_boleto AS NUMERO_DOCUMENTO_BOLETO,
       CASE WHEN tr.seq_conta_correspondente IS NOT NULL THEN bc.local_pagamento ELSE b.local_pagamento END
           AS LOCAL_PAGAMENTO,
       w.carteira_impressao AS CARTEIRA_IMPRESSAO,
       w.especie_boleto AS ESPECIE_BOLETO,
       w.dias_protesto AS DIAS_PROTESTO,
       COALESCE(w.tipo_cobranca_carteira, 0) AS TIPO_COBRANCA_CARTEIRA,
       {CT_nome_cedente} AS NOME_CEDENTE,
       {CT_imprime_endereco_cedente} AS IMPRIME_ENDERECO_CEDENTE,
       {CT_uso_banco_cobranca} AS USO_BANCO_COBRANCA,
       {CT_imprime_digito_verificador} AS IMPRIME_DIGITO_VERIFICADOR,
       {CT_nosso_numero_regra_padrao} AS NOSSO_NUMERO_REGRA_PADRAO,
       {CT_aceite_cobranca} AS ACEITE_COBRANCA,
       {CT_codigo_empresa_banco} AS CODIGO_EMPRESA_BANCO,
       {CT_identificacao_empresa_cobranca} AS IDENTIFICACAO_EMPRESA_COBRANCA,
       {CT_utiliza_cobrebemx} AS UTILIZA_COBREBEMX,
       {CT_linha_digitavel_recib_pagador} AS LINHA_DIGITAVEL_RECIB_PAGADOR,
       {CT_nome_beneficiario} AS NOME_BENEFICIARIO,
       {CT_nosso_numero_ini} AS NOSSO_NUMERO_INI,
       {CT_nosso_numero_fim} AS NOSSO_NUMERO_FIM,
       {CT_prefixo_boleto} AS PREFIXO_BOLETO,
       {CT_quantidade_resta_msg} AS QUANTIDADE_RESTA_MSG,
       {CT_flag_mensagem} AS FLAG_MENSAGEM,
       COALESCE({CT_cip}, '000') AS CIP,
       {CT_sequencial_conta_corrente} AS SEQ_CONTA_CORRENTE_DEFAULT,
       {CT_numero_conta} AS CONTA_CORRENTE_DEFAULT,
       {CT_digito} AS DIGITO_CONTA_CORRENTE_DEFAULT,
       {CT_id_tipo_conta} AS TIPO_CONTA,
       CASE WHEN b.tipo_numeracao_boleto = 'B' THEN b.codigo_empresa_banco
            ELSE {CT_codigo_cedente} END AS CODIGO_CEDENTE,
       CASE WHEN b.tipo_numeracao_boleto = 'B' THEN CAST(b.digito_empresa_banco AS varchar)
            ELSE {CT_digito_cedente} END AS DIGITO_CEDENTE,
       {OPERACAO_DAYCOVAL} AS OPERACAO_DAYCOVAL,
       {CODIGO_CEDENTE_DAYCOVAL} AS CODIGO_CEDENTE_DAYCOVAL,
       {DIGITO_CEDENTE_DAYCOVAL} AS DIGITO_CEDENTE_DAYCOVAL,
       CASE WHEN {CT_imprime_endereco_cedente} = 1
            THEN COALESCE({CT_endereco}, '') || ',' || COALESCE({CT_numero}, '') || ' - ' || COALESCE({CT_bairro}, '')
                 || ' - ' || COALESCE({CT_cidade}, '') || ' - ' || COALESCE({CT_uf}, '') || ' - CEP: '
                 || COALESCE({CT_cep}, '')
            ELSE COALESCE(ec.endereco, '') || ', ' || COALESCE(ec.numero, '') || ' ' || COALESCE(ec.bairro, '')
       END AS ENDERECO_CEDENTE,
       {CTC_imprime_sacador_avalista} AS IMPRIME_SACADOR_AVALISTA,
       {CTC_sacador_avalista} AS SACADOR_AVALISTA,
       COALESCE({CTC_sacador_avalista_cnpj}, emp.cnpj) AS SACADOR_AVALISTA_CNPJ,
       CASE WHEN tr.seq_conta_correspondente IS NOT NULL THEN ctc.boleto_responsabilidade
            ELSE COALESCE({CT_boleto_responsabilidade}, 'B') END AS BOLETO_RESPONSABILIDADE,
       ct.codigo_convenio_pagamento AS CODIGO_CONVENIO_PAGAMENTO,
       nf.nota_saida AS NOTA_SAIDA,
       nf.sequencial_nota_saida AS SEQUENCIAL_NOTA_SAIDA,
       {REPRESENTANTE} AS CODIGO_REPRESENTANTE,
       ic.complemento AS COMPLEMENTO,
       COALESCE((SELECT sum(CASE WHEN icb.tipo_modificacao = 'S' THEN -1 ELSE 1 END *
                            CAST(COALESCE(NULLIF(replace(replace(it.complemento, ' ', ''), ',', '.'), ''), '0')
                                 AS numeric))
                   FROM kavro_fin.instrucao_titulo it
                   JOIN kavro_fin.instrucao_cobranca icb ON icb.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
                  WHERE it.sequencial_titulo_receber = tr.sequencial_titulo_receber
                    AND icb.campo_modificacao = 'A'
                    AND icb.tipo_complemento = 'N'{NAO_ENVIAR}), 0) AS DESCONTO_ABATIMENTO,
       {PARCELA} AS PARCELA,
       round(kavro_fin.titulo_receber__valor_multa(tr.valor, tr.multa,
                                                   (SELECT m.calculo_multa FROM kavro_fin.titulo_receber__metodos() m)),
             2) AS VALOR_MULTA,
       COALESCE(tr.situacao_aprovacao, 'A') AS SITUACAO_APROVACAO{PLUGBOLETO}
  FROM kavro_fin.titulo_receber tr
  JOIN kavro_fin.especie_cobranca e ON e.id_especie_cobranca = tr.id_especie_cobranca
  JOIN kavro_fin.cliente c ON c.codigo_cliente = tr.codigo_cliente
  LEFT JOIN LATERAL (SELECT x.complemento FROM kavro_fin.instrucao_cliente x
                      WHERE x.codigo_cliente = c.codigo_cliente
                      ORDER BY x.id_instrucao_cliente LIMIT 1) ic ON true
  LEFT JOIN kavro_fin.cep cp ON kavro.so_numero(cp.cep) = kavro.so_numero({CEP})
  LEFT JOIN kavro_fin.cidade cid ON cid.codigo = cp.codigo_cidade
  JOIN kavro_fis.empresa emp ON emp.codigo_empresa = tr.codigo_empresa
  {JOIN_BANCO} kavro_fin.banco b ON b.codigo_banco = tr.codigo_banco
  LEFT JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = b.sequencial_conta_corrente
  LEFT JOIN kavro_fin.conta_corrente ct ON ct.sequencial_conta_corrente = tr.sequencial_conta_corrente
  LEFT JOIN kavro_fin.conta_corrente ctc ON ctc.sequencial_conta_corrente = tr.seq_conta_correspondente
  LEFT JOIN kavro_fin.banco bc ON bc.codigo_banco = ctc.codigo_banco
  LEFT JOIN kavro_fin.carteira w ON w.codigo_banco = tr.codigo_banco AND w.codigo_carteira = e.codigo_carteira
  LEFT JOIN kavro_fis.empresa ec ON ec.codigo_empresa = {EMPRESA_CEDENTE}
  LEFT JOIN kavro_fin.parametros_cobranca pc
         ON pc.sequencial_conta_corrente = COALESCE(tr.sequencial_conta_corrente, b.sequencial_conta_corrente)
  {NOTA}
 WHERE tr.data_baixa IS NULL
   AND e.tipo = 'CO'
   /*CRITERIO-00(I)*/ AND tr.sequencial_titulo_receber IN (SELECT numero FROM kavro.clausula_in WHERE chave = 10) /*CRITERIO-00(F)*/
   /*CRITERIO-01(I)*/ AND nf.sequencial_nota_saida IN (SELECT numero FROM kavro.clausula_in WHERE chave = 9) /*CRITERIO-01(F)*/
) t)SQL";

// The invoice link of the default text: titles without invoice stay in.
const char *const NotaLaser = R"SQL(LEFT JOIN (SELECT r.sequencial_titulo_receber, n.sequencial_nota_saida, n.nota_saida,
                    p.codigo_representante, p.numero_pedido
               FROM kavro_fin.relacionamento_titulo_receber r
               LEFT JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida
               LEFT JOIN kavro_ven.pedido p ON p.numero_pedido = r.numero_pedido
              WHERE 1 = 1
              /*CRITERIO-01(I)*/ AND r.sequencial_nota_saida IN (SELECT numero FROM kavro.clausula_in WHERE chave = 9) /*CRITERIO-01(F)*/
            ) nf ON nf.sequencial_titulo_receber = tr.sequencial_titulo_receber)SQL";

// The invoice link of the invoice text: only titles of an invoice.
const char *const NotaAvulso = R"SQL(JOIN (SELECT r.sequencial_titulo_receber, n.sequencial_nota_saida, n.nota_saida,
               p.numero_pedido
          FROM kavro_fin.relacionamento_titulo_receber r
          JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida
          LEFT JOIN kavro_ven.pedido p ON p.numero_pedido = r.numero_pedido
       ) nf ON nf.sequencial_titulo_receber = tr.sequencial_titulo_receber)SQL";

// One selection of the duplicata query; {RELACAO} ties the title to the invoice.
const char *const SelecaoDuplicata = R"SQL(SELECT emp.razao_social AS EMPRESA,
       concat(emp.endereco, ' ', emp.numero) AS ENDERECO_EMPRESA,
       emp.bairro AS BAIRRO_EMPRESA,
       concat(emp.cidade, '-', emp.uf, repeat(' ', 13), 'Fone ', emp.fone) AS CIDADE_FONE_EMPRESA,
       concat('Insc. CNPJ: ', emp.cnpj, repeat(' ', 13), 'Insc. Est.: ', emp.inscricao_estadual) AS CNPJ_INSC_EMPRESA,
       nf.nota_saida AS NUMERO_FATURA,
       nf.valor_total_nota AS VALOR_FATURA,
       tr.numero_titulo AS NUMERO_DUPLICATA,
       tr.valor AS VALOR_DUPLICATA,
       tr.data_emissao AS DATA_EMISSAO,
       tr.data_vencimento AS DATA_VENCIMENTO,
       tr.desconto AS DESCONTO,
       tr.data_desconto AS DATA_DESCONTO,
       c.razao_social AS SACADO,
       concat(c.endereco, ' ', c.numero) AS ENDERECO,
       c.cidade AS CIDADE,
       c.uf AS UF,
       c.cep AS CEP,
       c.inscricao_estadual AS INSCRICAO_ESTADUAL,
       kavro.formata_cnpj(c.cgc) AS CNPJ,
       concat('**', kavro.extenso(tr.valor), '**') AS VALOR_EXTENSO,
       nf.sequencial_nota_saida AS SEQUENCIAL_NOTA_SAIDA,
       tr.sequencial_titulo_receber AS SEQUENCIAL_TITULO_RECEBER,
       emp.logotipo AS LOGOTIPO,
       concat('Reconheço (cemos) a exatidão desta DUPLICATA DE VENDA MERCANTIL, na importância acima que pagarei à ',
              emp.razao_social, '., ou à sua ordem na praça e vencimento acima indicados.') AS MENSAGEM
  FROM kavro_mat.nota_saida nf
  JOIN kavro_fin.relacionamento_titulo_receber r ON {RELACAO}
  JOIN kavro_fin.titulo_receber tr ON tr.sequencial_titulo_receber = r.sequencial_titulo_receber
  JOIN kavro_fin.especie_cobranca e ON e.id_especie_cobranca = tr.id_especie_cobranca
  JOIN kavro_fin.cliente c ON c.codigo_cliente = nf.codigo_cliente
  JOIN kavro_fis.empresa emp ON emp.codigo_empresa = tr.codigo_empresa
 WHERE nf.sequencial_nota_saida IN (SELECT numero FROM kavro.clausula_in WHERE chave = 8)
   AND emp.codigo_empresa IN (SELECT codigo_empresa FROM kavro.empresas_permitidas))SQL";

// Finds the titles of an invoice in two ways: through relation rows that carry the invoice key,
// and through rows that carry only the order number. A row with invoice key 10 can match only the
// first half; a row with no invoice key and order 500 matches, in the second half, the invoices of
// order 500. The invoices themselves are chosen by the keys under chave 8, limited to the
// permitted companies.
QString MontaDuplicata()
{
    // The selection contains accented letters, so it must be read as UTF-8. It stays const because
    // replace changes a string in place: each half below works on its own copy, and the second
    // still finds its {RELACAO} marker.
    const QString selecao = QString::fromUtf8(SelecaoDuplicata);
    const QString daNota = QStringLiteral("r.sequencial_nota_saida = nf.sequencial_nota_saida");
    // The IS NULL test keeps rows that already name an invoice out of this half. Without it, a
    // title tied to one invoice of an order would also appear under the other invoices of that
    // order.
    const QString doPedido = QStringLiteral("r.sequencial_nota_saida IS NULL AND r.numero_pedido = nf.numero_pedido");
    // UNION, not UNION ALL: a title linked to the same invoice both directly and through the order
    // gives two identical rows, and one is kept. This compares every column, so a new column needs
    // a type PostgreSQL can compare for equality, which json is not. The outer SELECT lets the
    // sorting apply to both halves together.
    return QStringLiteral("SELECT d.* FROM (\n") + QString(selecao).replace(QStringLiteral("{RELACAO}"), daNota) +
           QStringLiteral("\nUNION\n") + QString(selecao).replace(QStringLiteral("{RELACAO}"), doPedido) +
           QStringLiteral("\n) d\n ORDER BY d.SACADO, d.NUMERO_FATURA, d.DATA_VENCIMENTO");
}

// Turns the template into a finished query for the chosen variant. The first pass fills the named
// markers from the map; the second expands account markers, whose column name is part of the
// marker itself, so that a new account column needs no entry in the map. The bind parameters and
// the CRITERIO comments come through unchanged.
QString Monta(ConsultasBoleto::TextoTitulos texto)
{
    const bool laser = texto == ConsultasBoleto::TextoTitulos::Laser;
    // Laser joins street and number and asks for something other than blanks: a street of two
    // spaces with a null number trims to an empty text and selects the main address. The other
    // variant asks only that the street is not null.
    const QString temCobranca =
        laser ? QStringLiteral("TRIM(COALESCE(c.endereco_cobranca, '') || COALESCE(c.numero_cobranca, '')) <> ''")
              : QStringLiteral("c.endereco_cobranca IS NOT NULL");
    // Keys are held without their braces. ENDERECO drops the comma together with a missing number,
    // since ', ' || NULL is null and becomes empty: 'Rua A' with '10' gives 'Rua A, 10', with null
    // just 'Rua A'. JOIN_BANCO and NOTA also decide which titles come out: Laser keeps those
    // without a bank or an invoice, the other variant drops both. NAO_ENVIAR leaves out of the
    // rebate sum the instructions the bank has marked as not to be sent.
    QMap<QString, QString> trocas{
        {QStringLiteral("CNPJ_CLIENTE"),
         laser ? QStringLiteral("translate(c.cgc, './-', '')") : QStringLiteral("c.cgc")},
        {QStringLiteral("ENDERECO"),
         EnderecoCliente(QStringLiteral("TRIM(c.endereco_cobranca || COALESCE(', ' || c.numero_cobranca, ''))"),
                         QStringLiteral("TRIM(c.endereco || COALESCE(', ' || c.numero, ''))"), temCobranca)},
        {QStringLiteral("BAIRRO"), EnderecoCliente(QStringLiteral("c.bairro_cobranca"), QStringLiteral("c.bairro"), temCobranca)},
        {QStringLiteral("CEP"), EnderecoCliente(QStringLiteral("c.cep_cobranca"), QStringLiteral("c.cep"), temCobranca)},
        {QStringLiteral("CIDADE"), EnderecoCliente(QStringLiteral("c.cidade_cobranca"), QStringLiteral("c.cidade"), temCobranca)},
        {QStringLiteral("UF"), EnderecoCliente(QStringLiteral("c.uf_cobranca"), QStringLiteral("c.uf"), temCobranca)},
        {QStringLiteral("REPRESENTANTE"),
         laser ? QStringLiteral("nf.codigo_representante") : QStringLiteral("tr.codigo_representante")},
        {QStringLiteral("NAO_ENVIAR"),
         laser ? QStringLiteral("\n                    AND NOT EXISTS (SELECT 1 FROM kavro_fin.instrucao_banco ib"
                                " WHERE ib.codigo_banco = tr.codigo_banco"
                                " AND ib.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca"
                                " AND ib.nao_enviar = 1)")
               : QString()},
        {QStringLiteral("PARCELA"),
         laser ? QStringLiteral("CASE WHEN tr.codigo_banco = 756 THEN '001' "
                                "ELSE kavro_fin.parcela(tr.sequencial_titulo_receber) END")
               : QStringLiteral("kavro_fin.parcela(tr.sequencial_titulo_receber)")},
        {QStringLiteral("OPERACAO_DAYCOVAL"), laser ? QStringLiteral("ct.codigo_operacao") : QStringLiteral("pc.codigo_operacao")},
        {QStringLiteral("CODIGO_CEDENTE_DAYCOVAL"),
         laser ? ContaTitulo(QStringLiteral("codigo_cedente")) : QStringLiteral("pc.codigo_cedente")},
        {QStringLiteral("DIGITO_CEDENTE_DAYCOVAL"),
         laser ? ContaTitulo(QStringLiteral("digito_cedente")) : QStringLiteral("pc.digito_cedente")},
        {QStringLiteral("EMPRESA_CEDENTE"),
         laser ? QStringLiteral("COALESCE(ct.codigo_empresa, tr.codigo_empresa)") : QStringLiteral("tr.codigo_empresa")},
        {QStringLiteral("PLUGBOLETO"),
         laser ? QStringLiteral(",\n       COALESCE(cc.tipo_impressao_plugboleto, 0) AS TIPO_IMPRESSAO_PLUGBOLETO")
               : QString()},
        {QStringLiteral("JOIN_BANCO"), laser ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN")},
        {QStringLiteral("NOTA"), QString::fromUtf8(laser ? NotaLaser : NotaAvulso)},
    };
    // The outer level of the template calculates from the inner aliases, so its results follow
    // OPCAO_VALOR. Option 0 takes the title's value, 1 the open value, others the updated value at
    // DATA_BASE. Option 2 also makes DATA_BASE the due date, which moves the protest date and
    // VENCIMENTO_JULIANO, whereas the DDMMYY column keeps the title's own date. A value of 1000
    // with discount 5 gives VALOR_DESCONTO 50.00; a due date on day 32 of a year ending in 4 gives
    // '0324'.
    QString sql = QString::fromUtf8(Modelo);
    // The braces belong to the search text: a bare NOTA would also hit NOTA_SAIDA. Each replace
    // changes all places of a marker, which keeps the postcode shown and the postcode used for the
    // city lookup the same. No value contains another marker, so the order of the map has no
    // influence.
    for (auto it = trocas.cbegin(); it != trocas.cend(); ++it)
        sql.replace(u'{' + it.key() + u'}', it.value());
    // The account columns: {CT_x} of the title's account, {CTC_x} of the
    // correspondent account when there is one.
    for (const QString &prefixo : {QStringLiteral("CTC_"), QStringLiteral("CT_")}) {
        // The search includes the opening brace and the underscore, so {CT_ does not match {CTC_
        // and the two passes cannot take each other's markers.
        for (qsizetype i = sql.indexOf(u'{' + prefixo); i >= 0; i = sql.indexOf(u'{' + prefixo, i)) {
            // Relies on each account marker being closed; the next brace found is taken as its
            // end.
            const qsizetype fim = sql.indexOf(u'}', i);
            // Cuts the column out between prefix and closing brace. For {CT_digito} at i = 0, fim
            // is 10 and the prefix has 3 characters: the cut starts at 4 and takes 10 - 0 - 1 - 3
            // = 6 characters, "digito".
            const QString coluna = sql.mid(i + 1 + prefixo.size(), fim - i - 1 - prefixo.size());
            const QString troca = prefixo == u"CT_" ? ContaTitulo(coluna) : ContaCorrespondente(coluna);
            // The length includes both braces: 10 - 0 + 1 = 11 characters for {CT_digito}.
            sql.replace(i, fim - i + 1, troca);
            // Goes on after the inserted expression, which holds no markers, so finished text is
            // not searched again.
            i += troca.size();
        }
    }
    return sql;
}

} // namespace

namespace ConsultasBoleto {

// Builds the text anew on each call. The caller binds OPCAO_VALOR and DATA_BASE and puts title
// keys under chave 10 and invoice keys under chave 9; as long as both CRITERIO blocks are in the
// text, a title has to satisfy both. Settled titles and those whose kind of collection is not 'CO'
// give no row. Rows are distinct, not one for each title: a title related to two invoices comes
// out twice, because NOTA_SAIDA differs.
QString Titulos(TextoTitulos Texto)
{
    return Monta(Texto);
}

// The Laser query for a single title, given as TITULO_RECEBER instead of through
// kavro.clausula_in. OPCAO_VALOR and DATA_BASE still have to be bound.
QString ParametrosPlugBoleto()
{
    QString titulo = Monta(TextoTitulos::Laser);
    // The searched text must match the template character by character. Where it is not found,
    // replace changes nothing and the list under chave 10 stays in force, so the condition in the
    // template and this one have to be edited together.
    titulo.replace(QStringLiteral("tr.sequencial_titulo_receber IN (SELECT numero FROM kavro.clausula_in WHERE chave = 10)"),
                   QStringLiteral("tr.sequencial_titulo_receber = :TITULO_RECEBER"));
    // Takes out both invoice criteria, the one inside the invoice link and the one in the WHERE;
    // the latter would drop a title without an invoice. The dot does not match a line break, so
    // each block has to stay on one line of the template to be found.
    titulo.remove(QRegularExpression(QStringLiteral(R"(/\*CRITERIO-01\(I\)\*/.*?/\*CRITERIO-01\(F\)\*/)")));
    // The integration key is not among the template's columns, so the title is joined once more by
    // its key to add it. The inner query already holds one row of that table for each key, so the
    // join neither drops nor multiplies rows.
    return QStringLiteral("/*PRG# 9070*/\nSELECT p.*,\n       i.id_integracao_plugboleto AS ID_INTEGRACAO_PLUGBOLETO\n  FROM (") +
           titulo + QStringLiteral(") p\n  JOIN kavro_fin.titulo_receber i ON i.sequencial_titulo_receber = p.SEQUENCIAL_TITULO_RECEBER");
}

// The counterpart of ParametrosPlugBoleto for many titles: both criteria stay in, so the keys come
// from kavro.clausula_in as with Titulos. The alias t used here does not clash with the t inside
// the template, which lies one level deeper.
QString TitulosPlugBoleto()
{
    return QStringLiteral("SELECT t.*,\n       i.id_integracao_plugboleto AS ID_INTEGRACAO_PLUGBOLETO\n  FROM (") +
           Monta(TextoTitulos::Laser) +
           QStringLiteral(") t\n  JOIN kavro_fin.titulo_receber i ON i.sequencial_titulo_receber = t.SEQUENCIAL_TITULO_RECEBER");
}

// The values are not wrapped in COALESCE, so the reader has to expect nulls, and no row at all for
// a company without parameters.
const QString Parametros = QStringLiteral(
    "SELECT valor_minimo_boleto AS VALOR_MINIMO_BOLETO, taxa_adicional AS TAXA_ADICIONAL,\n"
    "       desconto_abatimento_boleto AS DESCONTO_ABATIMENTO_BOLETO\n"
    "  FROM kavro_ven.parametros WHERE codigo_empresa = :CODIGO_EMPRESA");

const QString ParametrosFinanceiro = QStringLiteral(
    "SELECT imprime_comprovante_entrega AS IMPRIME_COMPROVANTE_ENTREGA,\n"
    "       caminho_imagens_cobrebemx AS CAMINHO_IMAGENS_COBREBEMX\n"
    "  FROM kavro_fin.parametros WHERE codigo_empresa = :CODIGO_EMPRESA");

// With the invoicing method "METODO_E", companies 1 and 2 issue their boletos
// as companies 3 and 4.
const QString DadosCedente = QStringLiteral(
    "SELECT razao_social AS CEDENTE, cnpj AS CGC, endereco AS ENDERECO, cep AS CEP, bairro AS BAIRRO,\n"
    "       cidade AS CIDADE, uf AS UF\n"
    "  FROM kavro_fis.empresa\n"
    " WHERE codigo_empresa = CASE WHEN (SELECT calculo_faturamento FROM kavro.config_kavro) = 'METODO_E'\n"
    "                             THEN CASE CAST(:EMPRESA_LOCAL AS numeric) WHEN 1 THEN 3 WHEN 2 THEN 4\n"
    "                                  ELSE CAST(:EMPRESA_LOCAL AS numeric) END\n"
    "                             ELSE CAST(:EMPRESA_LOCAL AS numeric) END");

// Each half fills its own five account columns and leaves the other five null; max ignores nulls
// and so folds both into one row. UNION ALL matches columns by position, so a new one must go to
// the same place in both halves. With no GROUP BY there is one row even when neither account
// exists: test the columns, not whether the query is empty. POSTO_AGENCIA is shared: with '02' and
// '05' the larger, '05', wins, whichever account it belongs to.
const QString AgenciaBoleto = QStringLiteral(
    "SELECT max(codigo_agencia_default) AS CODIGO_AGENCIA_DEFAULT, max(digito_agencia_default) AS DIGITO_AGENCIA_DEFAULT,\n"
    "       max(numero_conta_default) AS NUMERO_CONTA_DEFAULT, max(digito_conta_default) AS DIGITO_CONTA_DEFAULT,\n"
    "       max(prefixo_boleto_default) AS PREFIXO_BOLETO_DEFAULT,\n"
    "       max(codigo_agencia_correspondente) AS CODIGO_AGENCIA_CORRESPONDENTE,\n"
    "       max(digito_agencia_correspondente) AS DIGITO_AGENCIA_CORRESPONDENTE,\n"
    "       max(numero_conta_correspondente) AS NUMERO_CONTA_CORRESPONDENTE,\n"
    "       max(digito_conta_correspondente) AS DIGITO_CONTA_CORRESPONDENTE,\n"
    "       max(prefixo_boleto_correspondente) AS PREFIXO_BOLETO_CORRESPONDENTE,\n"
    "       max(posto_agencia) AS POSTO_AGENCIA\n"
    "  FROM (SELECT cc.codigo_agencia AS codigo_agencia_default, a.digito AS digito_agencia_default,\n"
    "               cc.numero_conta AS numero_conta_default, cc.digito AS digito_conta_default,\n"
    "               cc.prefixo_boleto AS prefixo_boleto_default,\n"
    "               NULL AS codigo_agencia_correspondente, NULL AS digito_agencia_correspondente,\n"
    "               NULL AS numero_conta_correspondente, NULL AS digito_conta_correspondente,\n"
    "               NULL AS prefixo_boleto_correspondente, a.posto_agencia\n"
    "          FROM kavro_fin.conta_corrente cc\n"
    "          LEFT JOIN kavro_fin.agencia a ON a.codigo_banco = cc.codigo_banco AND a.codigo_agencia = cc.codigo_agencia\n"
    "         WHERE cc.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE\n"
    "        UNION ALL\n"
    "        SELECT NULL, NULL, NULL, NULL, NULL, cc.codigo_agencia, a.digito, cc.numero_conta,\n"
    "               cc.digito, cc.prefixo_boleto, a.posto_agencia\n"
    "          FROM kavro_fin.conta_corrente cc\n"
    "          LEFT JOIN kavro_fin.agencia a ON a.codigo_banco = cc.codigo_banco AND a.codigo_agencia = cc.codigo_agencia\n"
    "         WHERE cc.sequencial_conta_corrente = :SEQ_CONTA_CORRESPONDENTE) x");

// The account's switch decides, not its text: with utiliza_observacao_boleto at 1 an empty account
// note still replaces the bank's. The flag for variables counts only together with the account's
// note and is 0 otherwise. The LEFT JOIN keeps the bank's row when the account key is null or
// unknown.
const QString ObservacaoBanco = QStringLiteral(
    "SELECT CASE WHEN cc.utiliza_observacao_boleto = 1 THEN cc.observacao_boleto ELSE b.observacao_boleto END\n"
    "           AS OBSERVACAO_BOLETO,\n"
    "       CASE WHEN cc.utiliza_observacao_boleto = 1 THEN COALESCE(cc.gerar_obs_padrao_variaveis, 0) ELSE 0 END\n"
    "           AS GERAR_OBS_PADRAO_VARIAVEIS\n"
    "  FROM kavro_fin.banco b\n"
    "  LEFT JOIN kavro_fin.conta_corrente cc ON cc.sequencial_conta_corrente = :SEQUENCIAL_CONTA_CORRENTE\n"
    " WHERE b.codigo_banco = :BANCO");

// A null numbering type counts as 'B', which takes the bank's counter; other types take the
// account's. With 500 at the bank and 120 at the account, null or 'B' gives 500 and another type
// 120; a null counter gives 0. The inner joins go from bank to agency to account, so an account of
// another bank gives no row. NOME_CONTA reads like 1234-5(Nome); a missing digit or name leaves
// its place empty.
const QString FaixaNossoNumero = QStringLiteral(
    "SELECT COALESCE(b.tipo_numeracao_boleto, 'B') AS TIPO_NUMERACAO_BOLETO,\n"
    "       COALESCE(CASE WHEN COALESCE(b.tipo_numeracao_boleto, 'B') = 'B' THEN b.numero_boleto\n"
    "                     ELSE cc.numero_boleto END, 0) AS NUMERO_BOLETO,\n"
    "       b.nome AS NOME_BANCO,\n"
    "       cc.numero_conta || '-' || COALESCE(cc.digito, '') || '(' || COALESCE(cc.nome, '') || ')' AS NOME_CONTA,\n"
    "       cc.nosso_numero_ini AS NOSSO_NUMERO_INI, cc.nosso_numero_fim AS NOSSO_NUMERO_FIM,\n"
    "       cc.flag_mensagem AS FLAG_MENSAGEM, COALESCE(cc.quantidade_resta_msg, 0) AS QUANTIDADE_RESTA_MSG\n"
    "  FROM kavro_fin.banco b\n"
    "  JOIN kavro_fin.agencia a ON a.codigo_banco = b.codigo_banco\n"
    "  JOIN kavro_fin.conta_corrente cc ON cc.codigo_banco = a.codigo_banco AND cc.codigo_agencia = a.codigo_agencia\n"
    " WHERE b.codigo_banco = :CODIGO_BANCO\n"
    "   AND cc.sequencial_conta_corrente = :SEQ_NUMERO_CONTA");

// The switch for sending is part of the join: no row means the title's company does not send
// boletos by e-mail, or the title was not found. Automatic text and notification process are
// optional, so subject, message and sender can be null. The invoice is fetched by a subselect, the
// first relation with an invoice, so a title with several invoices does not multiply the row.
const QString DadosEmail = QStringLiteral(
    "SELECT p.enviar_email_boleto AS ENVIAR_EMAIL_BOLETO, p.id_auto_texto AS ID_AUTO_TEXTO,\n"
    "       at.assunto AS ASSUNTO, at.mensagem AS MENSAGEM,\n"
    "       pn.remetente_default AS REMETENTE_DEFAULT, pn.id_processo_notificacao AS ID_PROCESSO_NOTIFICACAO,\n"
    "       c.id_entidade AS ID_ENTIDADE, c.razao_social AS RAZAO_SOCIAL, c.cgc AS CLIENTE_CNPJ,\n"
    "       t.codigo_empresa AS CODIGO_EMPRESA, t.sequencial_titulo_receber AS SEQUENCIAL_TITULO_RECEBER,\n"
    "       t.data_vencimento AS DATA_VENCIMENTO,\n"
    "       (SELECT n.nota_saida FROM kavro_fin.relacionamento_titulo_receber r\n"
    "          JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida\n"
    "         WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
    "         ORDER BY r.id_relacionamento_titulo_receber LIMIT 1) AS NOTA_SAIDA,\n"
    "       e.cnpj AS EMPRESA_CNPJ, e.razao_social AS EMPRESA_RAZAO_SOCIAL, e.endereco AS EMPRESA_ENDERECO,\n"
    "       e.cep AS EMPRESA_CEP, e.uf AS EMPRESA_UF, e.cidade AS EMPRESA_CIDADE\n"
    "  FROM kavro_fin.titulo_receber t\n"
    "  JOIN kavro_fin.parametros p ON p.codigo_empresa = t.codigo_empresa AND p.enviar_email_boleto = 1\n"
    "  LEFT JOIN kavro.auto_texto at ON at.id_auto_texto = p.id_auto_texto\n"
    "  LEFT JOIN kavro.processo_notificacao pn ON pn.id_processo_notificacao = at.id_processo_notificacao\n"
    "  JOIN kavro_fin.cliente c ON c.codigo_cliente = t.codigo_cliente\n"
    "  JOIN kavro_fis.empresa e ON e.codigo_empresa = t.codigo_empresa\n"
    " WHERE t.sequencial_titulo_receber = :SEQUENCIAL_TITULO_RECEBER");

// Built once, when the program's static objects are initialised, unlike the title texts. The
// selection it reads is a constant pointer to a literal and is therefore ready by then; code that
// runs during the static initialisation of another unit cannot count on this string being filled.
const QString Duplicata = MontaDuplicata();

// Gives one row for each e-mail of type 'FI', in the order of their keys, so the reader has to go
// through all rows to get every recipient. An entity without such an e-mail gives no row, not even
// its name.
const QString Entidade = QStringLiteral(
    "SELECT en.codigo_entidade AS CODIGO_ENTIDADE, en.nome AS NOME, em.email AS EMAIL\n"
    "  FROM kavro_ven.entidade en\n"
    "  JOIN kavro_ven.entidade_email em ON em.id_entidade = en.id_entidade AND em.tipo_mail = 'FI'\n"
    " WHERE en.id_entidade = :id_entidade\n"
    " ORDER BY em.id_entidade_email");

} // namespace ConsultasBoleto
