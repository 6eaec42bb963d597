#pragma once

#include <QString>

// The statements of the batch boleto road, as text. The title query has two
// texts: the default one (`sql_boleto_laser`) and the invoice one
// (`sql_boleto_avulso`, used while the fiscal document manager shows its NF-e
// or NFS-e tab). Both take the parameters OPCAO_VALOR (0 face value, 1 open
// value, 2 value updated to DATA_BASE) and DATA_BASE, and carry two optional
// blocks switched by AtivaBlocosSQL: "CRITERIO-00" (titles of IN-list key 10)
// and "CRITERIO-01" (invoices of IN-list key 9). The outer select is aliased
// `t`, so an appended ORDER BY names `t.nota_saida`,
// `t.sequencial_titulo_receber`. Both blocks stand active in the texts as
// given.
namespace ConsultasBoleto {

enum class TextoTitulos { Laser, Avulso };
QString Titulos(TextoTitulos Texto);
// The default title text for one title (parameter TITULO_RECEBER, no
// IN-list) with the title's ID_INTEGRACAO_PLUGBOLETO: the boleto data the
// receivable boleto windows send to the PlugBoleto service. Parameters
// OPCAO_VALOR, DATA_BASE, TITULO_RECEBER.
QString ParametrosPlugBoleto();
// The default title text (both blocks, outer alias `t`) with each title's
// ID_INTEGRACAO_PLUGBOLETO: the boleto data the document manager sends to
// the PlugBoleto service after a send. Parameters OPCAO_VALOR, DATA_BASE.
QString TitulosPlugBoleto();

// VALOR_MINIMO_BOLETO, TAXA_ADICIONAL, DESCONTO_ABATIMENTO_BOLETO of the
// sales parameters; parameter CODIGO_EMPRESA.
extern const QString Parametros;
// IMPRIME_COMPROVANTE_ENTREGA, CAMINHO_IMAGENS_COBREBEMX; parameter CODIGO_EMPRESA.
extern const QString ParametrosFinanceiro;
// The assignor company (CEDENTE, CGC, ENDERECO, CEP, BAIRRO, CIDADE, UF);
// parameter EMPRESA_LOCAL.
extern const QString DadosCedente;
// Agency and account of the default and the correspondent account;
// parameters SEQUENCIAL_CONTA_CORRENTE and SEQ_CONTA_CORRESPONDENTE.
extern const QString AgenciaBoleto;
// OBSERVACAO_BOLETO and GERAR_OBS_PADRAO_VARIAVEIS of the bank or of the
// account that uses its own; parameters BANCO and SEQUENCIAL_CONTA_CORRENTE.
extern const QString ObservacaoBanco;
// The nosso-número range of an account; parameters CODIGO_BANCO and SEQ_NUMERO_CONTA.
extern const QString FaixaNossoNumero;
// The e-mail data of a title; parameter SEQUENCIAL_TITULO_RECEBER.
extern const QString DadosEmail;
// An entity's financial addresses; parameter id_entidade.
extern const QString Entidade;
// The duplicatas of the outgoing invoices of IN-list key 8, of the companies
// the login may use: the titles tied to each invoice, and the titles tied
// only to its order. Each duplicata carries its title's own value, in figures
// and in words.
extern const QString Duplicata;

} // namespace ConsultasBoleto
