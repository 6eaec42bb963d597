// The boleto model of the current title: numbering, the per-bank fill and
// the instructions, read from the title query's current row.
#include "boleto/emissao/U_EdocImpressaoBoleto.h"

#include "boleto/emissao/CamposEmissao.h"
#include "boleto/emissao/ConsultasBoleto.h"
#include "boleto/emissao/ModeloBoleto.h"
#include "boleto/emissao/U_MensagemNossoNumero.h"
#include "foundation/Rotinas.h"
#include "foundation/U_KAVRO.h"
#include "platform/types/Format.h"

using namespace EmissaoBoleto;

// Has the database function number the title, then reads the number back from the title's own row
// instead of using the function's result. A null column gives an empty text.
QString TF_eDocImpressaoBoleto::ObterNossoNumero(double SequencialTitulo)
{
    Database &base = Base();
    // Opens a transaction only when none is running. Inside a caller's transaction the commit is
    // left to that caller, so the number stands or falls with the rest of its work.
    const bool propria = !base.InTransaction();
    if (propria)
        base.StartTransaction();
    try {
        Query q(BaseDados);
        q.SQL->Add(QStringLiteral("SELECT kavro_fin.pkg_titulo_receber__geranossonumero(:p_sequencial_titulo_receber)"));
        q.ParamByName(QStringLiteral("p_sequencial_titulo_receber")).SetAsFloat(SequencialTitulo);
        q.Open();
        if (propria)
            base.Commit();
    } catch (...) {
        // The check is needed because StartTransaction's work may already be closed when the error
        // arrives, for example after a failing commit. The exception is passed on, so no boleto is
        // filled without a number.
        if (base.InTransaction())
            base.Rollback();
        throw;
    }
    // Read only after the block above has ended, so a number generated in an own transaction is
    // already committed here.
    const Variant numero = RetornaValorCampo(QStringLiteral("KAVRO_FIN.TITULO_RECEBER"), QStringLiteral("NUMERO_TITULO_BANCO"),
                                             QStringLiteral("SEQUENCIAL_TITULO_RECEBER"), QString(), Variant(SequencialTitulo));
    return numero.isNull() ? QString() : numero.toString();
}

// Fills the shared model bolBoleto from the title query's current row and returns the instruction
// lines to be stored with the boleto. The company queries must already be open for this title,
// which AbreParametrosEmpresa sees to. The direct print takes the same path with a few bank rules
// switched off.
LinhasInstrucao TF_eDocImpressaoBoleto::PreencheBoleto(int OpcaoValor, Via Caminho)
{
    const bool direta = Caminho == Via::ImpressaoDireta;
    const Query &q = *Q_Impressao_Boleto_Laser;
    TbolTitulo &b = bolBoleto;
    TbolContaBancaria &conta = b.Cedente.ContaBancaria;

    // The title, its bank and correspondent; its agency and account.
    Seq_Titulo = Numero(q, "SEQUENCIAL_TITULO_RECEBER");
    // Kept in a member because PreencheInstrucoes uses it later, both to choose the bank's
    // observation and for the billing method's instructions.
    Codigo_Banco = Numero(q, "CODIGO_BANCO");
    const int banco = int(Codigo_Banco);
    // Held as variants so that null survives: a null correspondent means the title's own bank
    // issues the boleto, and several choices below test for exactly that.
    Banco_Correspondente = q.FieldByName(QStringLiteral("BANCO_CORRESPONDENTE")).Value();
    conta_correspondente = q.FieldByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).Value();
    // The agency query is reopened for each title, with its parameters set while it is closed. It
    // is read further down and closed once its values are copied.
    Q_AgenciaBoleto->Close();
    Q_AgenciaBoleto->ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(q.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    Q_AgenciaBoleto->ParamByName(QStringLiteral("SEQ_CONTA_CORRESPONDENTE")).SetValue(conta_correspondente);
    Q_AgenciaBoleto->Open();

    // The nosso número, then how far the account's range has come.
    NumeroBoletoTitulo = ObterNossoNumero(Seq_Titulo);
    // The range belongs to whoever issues the number: the correspondent bank with its own account
    // when there is one, otherwise the title's bank with the default account.
    if (!Banco_Correspondente.isNull())
        VerificaFaixaNossoNumero(Banco_Correspondente, conta_correspondente);
    else
        VerificaFaixaNossoNumero(Variant(Codigo_Banco), q.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    // RecusaCobreBemX always throws, so the fill ends here for such accounts. The title has
    // already received its number by then.
    if (!direta && Inteiro(q, "UTILIZA_COBREBEMX") == 1)
        RecusaCobreBemX();

    // Agreement, payment place, dates, bank, assignor.
    // Banco do Brasil's agreement from the number's length; the assignor codes
    // below set it again from the account's code at the bank.
    if (banco == 1)
        b.Cedente.CodigoConvenio = ConvenioPeloNossoNumero(NumeroBoletoTitulo);
    // The payment place is worked out from the row's optional text, the bank code and the city,
    // and replaces the design value set in the constructor.
    b.LocalPagamento = LocalPagamentoBoleto(TextoOpcional(q, "LOCAL_PAGAMENTO"), banco, Texto(q, "CIDADE"));
    b.Cedente.LinhaDigitavelRecibPagador = Texto(q, "LINHA_DIGITAVEL_RECIB_PAGADOR");
    b.DataVencimento = q.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime();
    b.DataJuliana = Texto(q, "VENCIMENTO_JULIANO");
    b.Parcela = Texto(q, "PARCELA");
    b.TipoIdentificadorBoleto = Inteiro(q, "TIPO_IDENTIFICADOR_BOLETO");
    b.CobrancaRegistrada = Inteiro(q, "COBRANCA_REGISTRADA");
    // The layout may go by another code than the title's bank, so the model gets the mapped code
    // while the tests below keep using the title's own.
    conta.Banco.SetCodigo(CodigoBancoLayout(banco));
    // The row's assignor name wins; an empty one falls back to the company's name from
    // Q_DadosCedente.
    b.Cedente.Nome = Texto(q, "NOME_CEDENTE").isEmpty() ? Texto(*Q_DadosCedente, "CEDENTE") : Texto(q, "NOME_CEDENTE");
    // Must follow the general rule above, which it overrides: bank 604 prints the beneficiary's
    // name, except in the direct print.
    if (banco == 604 && !direta)
        b.Cedente.Nome = Texto(q, "NOME_BENEFICIARIO");
    if (Inteiro(q, "IMPRIME_ENDERECO_CEDENTE") == 1)
        b.Cedente.EnderecoCedente = Texto(q, "ENDERECO_CEDENTE");
    b.Cedente.IdentificacaoEmpresa = Texto(q, "IDENTIFICACAO_EMPRESA_COBRANCA");
    b.Cedente.CodigoEmpresaBanco = Texto(q, "CODIGO_EMPRESA_BANCO");

    // Assignor code, digit and agreement.
    const QString codigoCedente = Texto(q, "CODIGO_CEDENTE");
    // The direct print lays every bank out as the general rule.
    const CodigosCedente codigos = CodigosCedentePorBanco(
        direta ? 0 : banco, {codigoCedente, Texto(q, "DIGITO_CEDENTE"), Texto(q, "CODIGO_CEDENTE_DAYCOVAL"),
                Texto(q, "DIGITO_CEDENTE_DAYCOVAL"), Texto(q, "OPERACAO_DAYCOVAL"), Texto(q, "CODIGO_EMPRESA_BANCO")});
    b.Cedente.CodigoCedente = codigos.CodigoCedente;
    b.Cedente.DigitoCodigoCedente = codigos.DigitoCodigoCedente;
    // Replaces the agreement set for bank 1 further up, and may itself be replaced below for banks
    // 246 and 643, so the order of these assignments decides the result.
    b.Cedente.CodigoConvenio = codigos.CodigoConvenio;
    // Marks a seven-character assignor code at bank 104: "1234567" sets it, "123456" does not. The
    // test uses the code as read from the row, not the one laid out per bank.
    if (!direta)
        b.Cedente.Cedente7posicoes = banco == 104 && codigoCedente.size() == 7;

    // Account, acceptance, agreements and contracts of some banks.
    conta.NumeroConta = Texto(q, "CONTA_CORRENTE_DEFAULT");
    conta.DigitoConta = Texto(q, "DIGITO_CONTA_CORRENTE_DEFAULT");
    conta.TipoConta = Texto(q, "TIPO_CONTA");
    // Null becomes an empty text, and PreencheInstrucoes reads it from the model as "no
    // correspondent". It therefore has to be set before that call.
    conta.BancoCorrespondente = Banco_Correspondente.isNull() ? QString() : Banco_Correspondente.toString();
    conta.UsoBanco = Texto(q, "USO_BANCO_COBRANCA");
    conta.ImprimirDigitoBoleto = Inteiro(q, "IMPRIME_DIGITO_VERIFICADOR");
    conta.CIP = Texto(q, "CIP");
    conta.NossoNumeroRegraPadrao = Inteiro(q, "NOSSO_NUMERO_REGRA_PADRAO");
    // Only a null column becomes "B"; an empty text is kept as it is.
    conta.BoletoResponsabilidade = Nulo(q, "BOLETO_RESPONSABILIDADE") ? QStringLiteral("B") : Texto(q, "BOLETO_RESPONSABILIDADE");
    // Anything but an exact "S", an empty column included, counts as not accepted.
    b.AceiteDocumento = Texto(q, "ACEITE_COBRANCA") == u"S" ? adSim : adNao;
    // These two banks take the agreement from the payment agreement column, so this has to come
    // after the assignor codes were applied.
    if (banco == 246 || banco == 643)
        b.Cedente.CodigoConvenio = Texto(q, "CODIGO_CONVENIO_PAGAMENTO");
    // Bank 453 packs its contract into the identification text, with positions counted from zero.
    // "00001212345679" gives type "12" (from 4), number "1234567" (from 6) and digit "9" (at 13).
    // A shorter text gives shorter or empty parts.
    if (banco == 453) {
        const QString identificacao = Texto(q, "IDENTIFICACAO_EMPRESA_COBRANCA");
        conta.TipoContrato = identificacao.mid(4, 2);
        conta.NumeroContrato = identificacao.mid(6, 7);
        conta.DigitoContrato = identificacao.mid(13, 1);
    }

    // The assignor's registration and address where a bank prints them.
    const Query &cedente = *Q_DadosCedente;
    // With correspondent 320 the assignor's full registration comes from the company query. CEP
    // and state are cut to the 8 and 2 characters the model is given.
    if (conta.BancoCorrespondente == u"320") {
        b.Cedente.RazaoSocial = Texto(cedente, "CEDENTE");
        b.Cedente.NumeroCPFCGC = FormataNumero15Digitos(Texto(cedente, "CGC"));
        b.Cedente.Endereco.Rua = Texto(cedente, "ENDERECO");
        b.Cedente.Endereco.CEP = Texto(cedente, "CEP").left(8);
        b.Cedente.Endereco.Bairro = Texto(cedente, "BAIRRO");
        b.Cedente.Endereco.Cidade = Texto(cedente, "CIDADE");
        b.Cedente.Endereco.Estado = Texto(cedente, "UF").left(2);
    }
    // For unregistered collection at bank 399 the street comes from the title's row. It runs after
    // the block above, so it wins if both apply.
    if (banco == 399 && Inteiro(q, "COBRANCA_REGISTRADA") == 0) {
        b.Cedente.Endereco.Rua = Texto(q, "ENDERECO_CEDENTE");
        b.Cedente.Endereco.Complemento = Texto(q, "COMPLEMENTO_CEDENTE");
    }

    // Agency.
    const Query &ag = *Q_AgenciaBoleto;
    conta.CodigoAgencia = Texto(ag, "CODIGO_AGENCIA_DEFAULT");
    conta.DigitoAgencia = Texto(ag, "DIGITO_AGENCIA_DEFAULT");
    conta.CodigoAgenciaCorrespondente = Texto(ag, "CODIGO_AGENCIA_CORRESPONDENTE");
    conta.DigitoAgenciaCorrespondente = Texto(ag, "DIGITO_AGENCIA_CORRESPONDENTE");
    conta.NumeroContaCorrespondente = Texto(ag, "NUMERO_CONTA_CORRESPONDENTE");
    conta.DigitoContaCorrespondente = Texto(ag, "DIGITO_CONTA_CORRESPONDENTE");
    conta.PostoAgencia = Texto(ag, "POSTO_AGENCIA");
    V_PostoAgencia = conta.PostoAgencia;
    // Six values in fixed order, empty ones included, so there are always five bars and a value
    // can be found by position: agency "1234" with digit "5" and no correspondent gives
    // "1234|5||||".
    V_DadosAgenciaBoleto = QStringList{conta.CodigoAgencia, conta.DigitoAgencia, conta.CodigoAgenciaCorrespondente,
                                       conta.DigitoAgenciaCorrespondente, conta.NumeroContaCorrespondente,
                                       conta.DigitoContaCorrespondente}
                               .join(u'|');
    Q_AgenciaBoleto->Close();

    // Document, wallet and values.
    b.DataDocumento = q.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDateTime();
    b.NumeroDocumento = AjustaNomeArquivo(Texto(q, "NUMERO_TITULO"));
    // The moment of the fill, not the base date the titles were selected with.
    b.DataProcessamento = DateTime::now();
    b.NossoNumero = NumeroBoletoTitulo;
    // The wallet depends on the optional print wallet, the bank, registered collection, the
    // wallet's collection type and the billing method, with the plain CARTEIRA column as the last
    // input.
    b.Carteira = CarteiraBoleto({TextoOpcional(q, "CARTEIRA_IMPRESSAO"), banco, Inteiro(q, "COBRANCA_REGISTRADA"),
                                 Inteiro(q, "TIPO_COBRANCA_CARTEIRA"), Metodo_Faturamento, Texto(q, "CARTEIRA")});
    // Amounts, discount and interest are set together, since the billing method, the interest
    // method and the value option decide how they combine.
    AplicaValores(b, {Metodo_Faturamento, Calculo_Mora, OpcaoValor, Valor(q, "VALOR"),
                      q.FieldByName(QStringLiteral("DATA_DESCONTO")).AsDateTime(), Valor(q, "VALOR_DESCONTO"),
                      Valor(q, "MORA_DIARIA")});

    // Instructions.
    QString observacao;
    // Has to run before the abatement below, because it sets ObservacaoValorAbatimento. It also
    // needs the account data already in the model, where it looks up the correspondent.
    PreencheInstrucoes(OpcaoValor, Caminho, observacao);

    // Payer.
    b.Sacado.Nome = Texto(q, "NOME_CLIENTE");
    // Only "F" is treated as an individual. Every other value, an empty one included, is a
    // company, whose number goes through the 15-digit formatting while an individual's is used as
    // stored.
    if (Texto(q, "TIPO_INSCRICAO") != u"F") {
        b.Sacado.TipoInscricao = tiPessoaJuridica;
        b.Sacado.NumeroCPFCGC = FormataNumero15Digitos(Texto(q, "CNPJ_CLIENTE"));
    } else {
        b.Sacado.TipoInscricao = tiPessoaFisica;
        b.Sacado.NumeroCPFCGC = Texto(q, "CNPJ_CLIENTE");
    }
    b.Sacado.Endereco.Rua = Texto(q, "ENDERECO");
    b.Sacado.Endereco.CEP = Texto(q, "CEP").left(8);
    b.Sacado.Endereco.Bairro = Texto(q, "BAIRRO");
    b.Sacado.Endereco.Cidade = Texto(q, "CIDADE");
    b.Sacado.Endereco.Estado = Texto(q, "UF").left(2);

    // Abatement, guarantor, delivery receipt.
    b.DescontoAbatimento = Inteiro(*Q_Parametros, "DESCONTO_ABATIMENTO_BOLETO") != 1 || ObservacaoValorAbatimento == 1
                               ? Currency()
                               : Valor(q, "DESCONTO_ABATIMENTO");
    // The guarantor is filled whenever a correspondent bank issues the boleto, even if the row
    // does not ask for it to be printed.
    if (!Banco_Correspondente.isNull() || Inteiro(q, "IMPRIME_SACADOR_AVALISTA") == 1) {
        b.SacadoAvalista.Nome = Texto(q, "SACADOR_AVALISTA");
        b.SacadoAvalista.NumeroCPFCGC = FormataDocumentoAvalista(Texto(q, "SACADOR_AVALISTA_CNPJ"));
    }
    // Without a financial parameters row the delivery receipt setting stays as the model has it.
    if (!Q_ParametrosFinanceiro->IsEmpty())
        b.ImprimeComprovanteEntrega = Inteiro(*Q_ParametrosFinanceiro, "IMPRIME_COMPROVANTE_ENTREGA") == 1 ? aSim : aNao;

    // The lines stored with the boleto.
    return LinhasInstrucaoArmazenadas(observacao, b.Instrucoes);
}

// Rebuilds the model's instruction list: the bank's observation with its variables replaced, then
// the lines of the billing method. Observacao receives the replaced text and is left untouched
// when the bank has none.
void TF_eDocImpressaoBoleto::PreencheInstrucoes(int OpcaoValor, Via Caminho, QString &Observacao)
{
    const Query &q = *Q_Impressao_Boleto_Laser;
    TbolTitulo &b = bolBoleto;
    const QString correspondente = b.Cedente.ContaBancaria.BancoCorrespondente;
    // The model and the flag are reused from title to title, so both are reset first. Otherwise
    // the previous title's lines and its abatement mark would carry over.
    ObservacaoValorAbatimento = 0;
    b.GeraObsevacaoPadraoVariaveis = 0;
    b.Instrucoes.clear();

    Query &obs = *Q_Observacao_Banco;
    obs.Close();
    // The observation is looked up under the correspondent's code when there is one, else under
    // the title's bank. The account is the default account in both cases.
    obs.ParamByName(QStringLiteral("BANCO")).SetAsFloat(correspondente.isEmpty() ? Codigo_Banco : StrToFloat(correspondente));
    obs.ParamByName(QStringLiteral("SEQUENCIAL_CONTA_CORRENTE"))
        .SetValue(q.FieldByName(QStringLiteral("SEQ_CONTA_CORRENTE_DEFAULT")).Value());
    obs.Open();
    bool adicionada = false;
    // A missing row and a null text are the same here: no observation is added, and `adicionada`
    // tells the billing method's instructions so.
    if (!obs.IsEmpty() && !Nulo(obs, "OBSERVACAO_BOLETO")) {
        // The line of two blanks sets the observation apart from what precedes it; correspondent
        // 320 does without it.
        if (correspondente != u"320")
            b.Instrucoes << QStringLiteral("  ");
        b.GeraObsevacaoPadraoVariaveis = Inteiro(obs, "GERAR_OBS_PADRAO_VARIAVEIS");

        ValoresObservacao v;
        // A title may be related to several invoices or orders, so this and the order number below
        // take the relation with the lowest id. The ordering keeps the choice the same on each
        // run.
        v.NumeroNota = ValorDoTitulo(QStringLiteral(
            "SELECT n.nota_saida FROM kavro_fin.relacionamento_titulo_receber r "
            "JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = r.sequencial_nota_saida "
            "WHERE r.sequencial_titulo_receber = :SEQ ORDER BY r.id_relacionamento_titulo_receber LIMIT 1"), Seq_Titulo);
        v.NumeroPedido = ValorDoTitulo(QStringLiteral(
            "SELECT p.numero_pedido FROM kavro_fin.relacionamento_titulo_receber r "
            "JOIN kavro_ven.pedido p ON p.numero_pedido = r.numero_pedido "
            "WHERE r.sequencial_titulo_receber = :SEQ ORDER BY r.id_relacionamento_titulo_receber LIMIT 1"), Seq_Titulo);
        v.CodigoCliente = ValorDoTitulo(QStringLiteral(
            "SELECT codigo_cliente FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = :SEQ"), Seq_Titulo);
        v.CodigoAgente = ValorDoTitulo(QStringLiteral(
            "SELECT codigo_representante FROM kavro_fin.titulo_receber WHERE sequencial_titulo_receber = :SEQ"), Seq_Titulo);
        // The values are passed as plain data, so the replacement itself needs no access to the
        // query.
        v.DescontoAbatimento = Numero(q, "DESCONTO_ABATIMENTO");
        v.ValorMulta = Numero(q, "VALOR_MULTA");
        v.DiasProtesto = Texto(q, "DIAS_PROTESTO");
        v.Multa = Numero(q, "MULTA");
        v.MoraDiaria = Numero(q, "MORA_DIARIA");
        v.PercentualMoraDiaria = Numero(q, "PERCENTUAL_MORA_DIARIA");
        v.ValorDesconto = Numero(q, "VALOR_DESCONTO");
        v.Desconto = Numero(q, "DESCONTO");
        v.DataDesconto = q.FieldByName(QStringLiteral("DATA_DESCONTO")).AsDateTime();
        v.DataProtesto = Texto(q, "DATA_PROTESTO");
        v.GerarObsPadraoVariaveis = b.GeraObsevacaoPadraoVariaveis;
        v.OpcaoValor = OpcaoValor;
        const ObservacaoSubstituida substituida = SubstituiVariaveisObservacao(Texto(obs, "OBSERVACAO_BOLETO"), v);
        // Tells PreencheBoleto that the abatement already appears in the text, which makes it
        // leave the model's own abatement at zero.
        if (substituida.TinhaValorAbatimento)
            ObservacaoValorAbatimento = 1;
        Observacao = substituida.Texto;
        b.Instrucoes << Observacao;
        adicionada = true;
    }
    // Keeps the observation as stored, with its variables unreplaced, and must be read before the
    // query is closed on the next line.
    V_ObservacaoBoleto = obs.IsEmpty() ? QString() : Texto(obs, "OBSERVACAO_BOLETO");
    obs.Close();

    // Species and method instructions are applied even when the bank has no observation.
    AplicaEspecieBoleto(b, Texto(q, "ESPECIE_BOLETO"));
    // `adicionada` and the direct-print mark go along, so the method's lines can depend on whether
    // an observation stands before them and on the road taken.
    AdicionaInstrucoesMetodo(b, {Metodo_Faturamento, Inteiro(q, "EMPRESA_LOCAL"), int(Codigo_Banco), correspondente,
                                 Valor(q, "VALOR"), Texto(q, "MULTA"), Numero(q, "MULTA"), Texto(*Q_DadosCedente, "CGC"),
                                 Texto(q, "CODIGO_CLIENTE_REPRESENTANTE"), Texto(q, "NOTA_SAIDA"), OpcaoValor, adicionada,
                                 Caminho == Via::ImpressaoDireta});
}

