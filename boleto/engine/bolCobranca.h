#pragma once

// The boleto engine: the collection-title model, the bank plug-ins found by the
// account's bank code, the FEBRABAN bar code with its digitable line and bar
// picture, and the field and check-digit routines every bank rule uses.
//
// Everything a caller needs is declared here; the header depends only on Qt and
// platform/types.

#include "platform/types/Currency.h"
#include "platform/types/DateTime.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <typeinfo>
#include <vector>

class TbolTitulo;
class TbolCobranca;

// ---------------------------------------------------------------------------
// Enumerations (order as the product declares them; stored files and callers
// rely on the ordinal values)

enum TTipoInscricao { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento { adSim, adNao };
enum TImprimeComprovanteEntrega { aSim, aNao };
enum TImprimeFichaRegistro { tSim, tNao };
enum TEmissaoBoleto { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

enum TEspecieDocumento {
    edAluguel,
    edApoliceSeguro,
    edCheque,
    edContrato,
    edContribuicaoConfederativa,
    edCosseguros,
    edDividaAtivaEstado,
    edDividaAtivaMunicipio,
    edDividaAtivaUniao,
    edDuplicataMercantil,
    edDuplicataMercantialIndicacao,
    edDuplicataRural,
    edDuplicataServico,
    edDuplicataServicoIndicacao,
    edFatura,
    edLetraCambio,
    edMensalidadeEscolar,
    edNotaCreditoComercial,
    edNotaCreditoExportacao,
    edNotaCreditoIndustrial,
    edNotaCreditoRural,
    edNotaDebito,
    edNotaPromissoria,
    edNotaPromissoriaRural,
    edNotaSeguro,
    edOutros,
    edParcelaConsorcio,
    edRecibo,
    edTriplicataMercantil,
    edTriplicataServico,
    edWarrant
};

enum TTipoOcorrencia {
    // remittance commands
    toRemessaRegistrar,
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    toRemessaProtestar,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    // return occurrences
    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoComandoRecusado,
    toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro,
    toRetornoLiquidadoPorConta,
    toRetornoBaixaSolicitada,
    toRetornoBaixado,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosBaixa,
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio,
    toRetornoRetiradoDeCartorio,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados,
    toRetornoManutencaoTituloVencido,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoDebitoTarifas,
    toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias
};

// ---------------------------------------------------------------------------
// Shared routines of the bank rules, the layouts and the collection files

// Fits a value into a fixed-width field: upper-cased, trimmed, accented capitals
// folded and any other character outside the bank files' set blanked; right
// alignment keeps the last AWidth characters and fills on the left, left
// alignment keeps the first ones and fills on the right. A fill character that
// is not a digit or an ASCII letter becomes a blank.
QString FormatarTexto(QStringView ATexto, int AWidth, bool AAlinharEsquerda = false,
                      QChar APreenchimento = u'0');
// Edit mask of the masked-edit syntax ("999.999.999-99;0;_" ...): '0' and '9'
// take a digit, 'L'/'l' a letter, 'A'/'a' a letter or digit, 'C'/'c' any
// character, '\' makes the next character a literal; the second section "0"
// says the text holds no literals; the third is the blank character.
QString AplicarMascara(const QString &ATexto, const QString &AMascara);
// The text from its first "-" or digit 1 to 9 up to its end; empty when none.
QString SemZerosEsquerda(QStringView ATexto);

// Due-date factor of the FEBRABAN bar code: days from 07/10/1997 while that count
// is at most 9999 (21/02/2025); from 22/02/2025 on, the count restarts at 1000
// every 9000 days, so 22/02/2025 gives 1000 and 01/01/2026 gives 1313. Returned as
// decimal text (07/10/1997 gives "0"). A zero (unset) date or one before
// 07/10/1997 is refused with an Exception naming it.
QString FatorVencimento(const DateTime &ADataVencimento);
int FatorVencimentoNumero(const DateTime &ADataVencimento);

// Check digits. Each reads one character at a time: anything but 0-9 (a blank
// left by FormatarTexto included) throws EConvertError.
// Weights 2,1,2,1... from the right, digits of each product added; 10 - S mod 10.
QString DigitoModulo10(QStringView AValor);
// Weights 2..ABase from the right, r = S mod 11: with AResto the remainder
// itself ("0" to "10"), else 11 - r with 10 and 11 giving "0".
QString DigitoModulo11(QStringView AValor, int ABase = 9, bool AResto = false);
// As DigitoModulo11, but remainder 0 gives "1" and remainder 1 gives "0".
QString DigitoModulo11Alternativo(QStringView AValor, int ABase = 9, bool AResto = false);
// Weights 0,1,9,7,3,1,9,7,3... from the left (bank 453), the sum mod 10.
QString DigitoModulo10Rural(QStringView AValor);

// ---------------------------------------------------------------------------
// Model

// Text that keeps at most N characters: longer values are cut when written.
template <int N> class TbolTextoFixo
{
public:
    TbolTextoFixo() = default;
    TbolTextoFixo(const QString &AValor) : valor_(AValor.left(N)) {}
    TbolTextoFixo(const char *AValor) : TbolTextoFixo(QString::fromUtf8(AValor)) {}
    TbolTextoFixo &operator=(const QString &AValor)
    {
        valor_ = AValor.left(N);
        return *this;
    }
    operator const QString &() const { return valor_; }
    const QString &texto() const { return valor_; }
    friend bool operator==(const TbolTextoFixo &a, const TbolTextoFixo &b) = default;

private:
    QString valor_;
};
using TEstado = TbolTextoFixo<2>;
using TCEP = TbolTextoFixo<8>;

// Model objects are filled in place and copied only through Assign, as the
// product does; their owned parts live exactly as long as they do.
#define BOL_SEM_COPIA(Classe)                                                                                \
    Classe(const Classe &) = delete;                                                                         \
    Classe &operator=(const Classe &) = delete

class TbolEndereco
{
public:
    TbolEndereco() = default;
    BOL_SEM_COPIA(TbolEndereco);
    void Assign(const TbolEndereco &AEndereco);

    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    TEstado Estado;
    TCEP CEP;
    QString EMail;
};

class TbolBanco
{
public:
    TbolBanco() = default;
    BOL_SEM_COPIA(TbolBanco);
    void Assign(const TbolBanco &ABanco);

    // Three digits; "1" is held as "001", "1237" as "237", "", "0" and "000" clear it.
    const QString &Codigo() const { return codigo_; }
    void SetCodigo(const QString &ACodigo);
    // Modulo-11 digit of the code (base 9); empty while the code is empty.
    QString Digito() const;
    // The name the bank's plug-in gives; throws when no plug-in serves the code.
    QString Nome() const;

private:
    QString codigo_;
};

class TbolContaBancaria
{
public:
    TbolContaBancaria() = default;
    BOL_SEM_COPIA(TbolContaBancaria);
    virtual ~TbolContaBancaria() = default;
    // Copies bank, agency, account, holder and contract; leaves the
    // correspondent bank, CIP and the display settings as they were.
    void Assign(const TbolContaBancaria &AContaBancaria);

    TbolBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString NomeCliente;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    int ImprimirDigitoBoleto = 0;
    int NossoNumeroRegraPadrao = 0;
    QString BoletoResponsabilidade;
};

class TbolPessoa
{
public:
    TbolPessoa() = default;
    BOL_SEM_COPIA(TbolPessoa);
    virtual ~TbolPessoa() = default;
    void Assign(const TbolPessoa &APessoa);

    TTipoInscricao TipoInscricao = tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString EnderecoCedente;
    QString RazaoSocial;
    TbolEndereco Endereco;
    TbolContaBancaria ContaBancaria;
};

class TbolCedente : public TbolPessoa
{
public:
    TbolCedente() = default;
    // Everything of the person plus agreement and assignor codes; the company's
    // identification and code at the bank are not copied.
    void Assign(const TbolCedente &ACedente);

    QString CodigoConvenio;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString LinhaDigitavelRecibPagador;
    bool Cedente7posicoes = false;
};

// One bar code: the 44 digits and what is drawn or typed from them.
class TbolCobCodBar
{
public:
    QString Codigo;

    // "AAAAA.AAAAA BBBBB.BBBBBB CCCCC.CCCCCC D EEEEEEEEEEEEEE", built on each call.
    QString LinhaDigitavel() const;
    // Interleaved 2 of 5 elements ('1' wide, '0' narrow): start "0000", the digit
    // pairs with bars and spaces interleaved, stop "100"; "Erro" when Codigo
    // holds a non-digit. An odd count of digits is read with a leading zero.
    QString PadraoBarras() const;
    // The bars, 50 pixels high, narrow elements 1 pixel and wide ones 3; for a
    // code with a non-digit, a picture with the word "Erro".
    QImage Imagem() const;
};

class TbolTitulo
{
public:
    TbolTitulo() = default;
    BOL_SEM_COPIA(TbolTitulo);
    virtual ~TbolTitulo() = default;

    // Copies everything but DataJuliana and ChaveASBACE into this title's own
    // parts.
    void Assign(const TbolTitulo &ATitulo);

    // The 44-digit bar code; a new object on each call. Sets ChaveASBACE for
    // bank 021 and clears it for the others. Throws when the bank has no
    // plug-in, the due date is unset or before 07/10/1997, or the amount does not
    // fit the bar code's ten positions.
    TbolCobCodBar CodigoBarra();
    // The nosso-número check digit of the bank's rule.
    QString CalcularDigitoNossoNumero() const;
    QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }

    // The sum of the three decimal numbers (current decimal separator) as text.
    QString ModuloHsbc(const QString &Valor1, const QString &Valor2, const QString &Valor3) const;

    // The boleto page on the layout of the title's bank. These live in
    // boleto/engine/layouts (target boleto_layouts, on the report engine): a
    // program that calls them links that target; the engine alone does not.
    // Shows the page and returns when the preview is closed.
    void Visualizar();
    // Prints the page on the default printer.
    void Imprimir();
    // Writes the page as an A4 PDF in the user's temporary folder and returns
    // its full path; MensagemInstrucao is cleared and receives the printed
    // instruction lines. Operacao starting with "I" also prints, with "V" also
    // previews; OrigemGeracao other than "A" first points the layout at the
    // first installed printer whose name holds "PDF". A failure while filling
    // writes no file.
    QString GerarPDF(const QString &Operacao, const QString &OrigemGeracao, QStringList &MensagemInstrucao);
    // Page 1 of the general layout as a monochrome picture (96 dots per inch).
    QImage ImagemBoleto();
    // The lower part of ImagemBoleto: x 35 to 762, from y 720 to the bottom.
    QImage ImagemFichaCompensacao();

    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal;
    QString MotivoRejeicaoComando;
    QString LocalPagamento = QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    TbolCedente Cedente;
    TbolPessoa Sacado;
    TbolPessoa SacadoAvalista;
    QString SeuNumero;
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    TAceiteDocumento AceiteDocumento = adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = tNao;
    TEspecieDocumento EspecieDocumento = edRecibo;
    DateTime DataProcessamento;
    DateTime DataDocumento;
    DateTime DataVencimento;
    DateTime DataOcorrencia;
    DateTime DataCredito;
    DateTime DataAbatimento;
    DateTime DataDesconto;
    DateTime DataMoraJuros;
    DateTime DataProtesto;
    DateTime DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    QStringList Instrucoes;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    Currency DescontoAbatimento;
    Currency ValorCobrado;
    QString Parcela;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;
    QString DataJuliana;
    QString ChaveASBACE;
    int GeraObsevacaoPadraoVariaveis = 0;
};

// Owns its titles: a title removed, replaced or left in the list when it goes
// is freed with it. Index errors throw Exception naming the index.
class TbolTituloList
{
public:
    TbolTituloList() = default;
    BOL_SEM_COPIA(TbolTituloList);

    // Appends a copy (Assign) of ATitulo; the caller keeps its own title.
    int Add(const TbolTitulo &ATitulo);
    // Takes the title itself.
    void Insert(int Index, std::unique_ptr<TbolTitulo> ATitulo);
    void SetItem(int Index, std::unique_ptr<TbolTitulo> ATitulo);
    TbolTitulo &GetItem(int Index) const;
    TbolTitulo &operator[](int Index) const { return GetItem(Index); }
    int IndexOf(const TbolTitulo *ATitulo) const;
    int Remove(const TbolTitulo *ATitulo);
    int Count() const { return int(itens_.size()); }
    void Clear() { itens_.clear(); }

    // First index from AStartAt whose title is of class T (AExact) or of T or a
    // class derived from it; -1 when none.
    template <class T> int FindInstanceOf(bool AExact, int AStartAt = 0) const
    {
        for (int i = AStartAt < 0 ? 0 : AStartAt; i < Count(); ++i) {
            TbolTitulo *item = itens_[size_t(i)].get();
            if (AExact ? typeid(*item) == typeid(T) : dynamic_cast<T *>(item) != nullptr)
                return i;
        }
        return -1;
    }

private:
    void checkIndex(int Index, int Limit) const;
    std::vector<std::unique_ptr<TbolTitulo>> itens_;
};

class TbolCobranca
{
public:
    TbolCobranca() = default;
    BOL_SEM_COPIA(TbolCobranca);
    virtual ~TbolCobranca() = default;

    QString NomeArquivo;
    int NumeroArquivo = 0;
    DateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TbolTituloList Titulos;

    // Writes the remittance NomeArquivo for the titles through the plug-in of
    // the first title's bank; true when a file was written. The file is saved
    // only after every line was built.
    bool GerarRemessa();
    // Reads the return NomeArquivo into Titulos (cleared first) through the
    // plug-in of the file's bank, setting the layout, kind, number and date of
    // the file; false (nothing read) for a file of fewer than three lines.
    bool LerRetorno();
    // The titles as a text listing, one entry per line.
    QStringList GerarRelatorio() const;
    QStringList Relatorio() const { return GerarRelatorio(); }
};

// ---------------------------------------------------------------------------
// Bank plug-ins

// What differs from bank to bank. Plug-ins are stateless: every operation reads
// only its arguments. Each bank is one class TbolBancoNNN in its own unit
// (boleto/engine/bolCobNNN.h) and one line of the registry (bolRegistro.cpp).
class TbolBancoPlugin
{
public:
    explicit constexpr TbolBancoPlugin(const char *ACodigo) : codigo_(ACodigo) {}
    virtual ~TbolBancoPlugin() = default;
    TbolBancoPlugin(const TbolBancoPlugin &) = delete;
    TbolBancoPlugin &operator=(const TbolBancoPlugin &) = delete;

    // The three-digit code this plug-in is registered under.
    QString Codigo() const { return QString::fromLatin1(codigo_); }

    virtual QString GetNomeBanco() const = 0;
    // Positions 20 to 44 of the bar code.
    virtual QString GetCampoLivreCodigoBarra(const TbolTitulo &ATitulo) const = 0;
    virtual QString CalcularDigitoNossoNumero(const TbolTitulo &ATitulo) const = 0;
    // Overwrites the texts this bank prints its own way; the others keep the
    // layout's defaults.
    virtual void FormatarBoleto(const TbolTitulo &ATitulo, QString &AAgenciaCodigoCedente,
                                QString &ANossoNumero, QString &ACarteira, QString &AEspecieDocumento,
                                QString &AUsoBanco) const = 0;

    // Collection files: the bank's entry in the engine's table of collection
    // files answers (its layouts, a refusal with its message, or nothing done).
    virtual bool GerarRemessa(TbolCobranca &ACobranca, QStringList &Remessa) const;
    virtual bool LerRetorno(TbolCobranca &ACobranca, const QStringList &Retorno) const;

private:
    const char *codigo_;
};

struct TbolBancoRegistro {
    const char *Codigo;    // "341"
    const char *ClassName; // "TbolBanco341"
    const TbolBancoPlugin *Plugin;
};

// Every registered bank, in registration order.
std::span<const TbolBancoRegistro> BancosRegistrados();
// The plug-in registered under the class name ("TbolBanco341"); nullptr when none.
const TbolBancoPlugin *FindBancoClass(QStringView AClassName);
// The plug-in for a bank code fitted to three digits ("41" looks for 041, an
// empty code for 000); nullptr when none.
const TbolBancoPlugin *FindBanco(QStringView ACodigo);

#undef BOL_SEM_COPIA
