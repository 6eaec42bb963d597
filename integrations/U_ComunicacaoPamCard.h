#pragma once

// The PamCard freight-card client: a caller names an operation (a context)
// and gives field identifiers with values; the client sends the service's
// generic request of dotted keys and values (WS_PamCard.h) and returns the
// reply's key/value pairs with its result code (the first pair's value).
//
//     TTComunicacaoPamCard pamcard;
//     std::unique_ptr<TReturnPamCard> r = pamcard.getPamCard(cFinCard,
//         {{fContratanteDocNum, cnpj}, {fCartaoNum, cartao}});
//     if (r->codigoResultado == 0) ...
//
// No state is kept between calls.

#include <QList>
#include <QString>

#include <memory>

class HttpClient;

enum TContext {
    cFinCard,
    cFindFavored,
    cFindRNTRC,
    cFindFleet,
    cInsertCardFreight,
    cInsertFreightContract,
    cCancelTrip,
    cCloseFreightContract
};

// The service's field identifiers; fFreteItemTipo and fFreteItemValor are
// numbered per freight item ("viagem.frete.item%s.tipo").
enum TFields {
    fContratanteDocNum,
    fUnidadeDocTipo,
    fUnidadeDocNum,
    fCartaoNum,
    fFavorecidoDocNum,
    fFavorecidoDocTipo,
    fFavorecido2DocNum,
    fFavorecido2DocTipo,
    fObterCartao,
    fObterConta,
    fFavorecidoDocQtde,
    fFavorecidoDoc1Tipo,
    fFavorecidoDoc1Num,
    fFavorecidoDoc2Tipo,
    fFavorecidoDoc2Num,
    fVeiculoQtde,
    fVeiculo1Placa,
    fVeiculo2Placa,
    fVeiculo3Placa,
    fVeiculo4Placa,
    fCartaoNumero,
    fCartaoNumerocontrole,
    fCartaoPortadorDocTipo,
    fCartaoPortadorDocNum,
    fCartaoPortadorRg,
    fCartaoPortadorUfrg,
    fCartaoPortadorRgEmissorId,
    fCartaoPortadorRgEmissaoData,
    fCartaoPortadorRntrc,
    fCartaoPortadorNome,
    fCartaoPortadorDataNasc,
    fCartaoPortadorNacionalidadeId,
    fCartaoPortadorNaturalidadeIbge,
    fCartaoPortadorSexo,
    fCartaoPortadorEndLogradouro,
    fCartaoPortadorEndNum,
    fCartaoPortadorEndCocomplemento,
    fCartaoPortadorEndBairro,
    fCartaoPortadorEndCidade,
    fCartaoPortadorEndUf,
    fCartaoPortadorEndPais,
    fCartaoPortadorEndCep,
    fCartaoPortadorEndPropTipoId,
    fCartaoPortadorEndResideDesde,
    fCartaoPortadorTelFoneDdd,
    fCartaoPortadorTelFoneNum,
    fCartaoPortadorCelOperadoraId,
    fCartaoPortadorCelDdd,
    fCartaoPortadorCelNumero,
    fCartaoPortadorEmail,
    fCartaoEmpresaNome,
    fCartaoEmpresaCnpj,
    fCartaoEmpresaRntrc,
    fFavorecidoQtde,
    fFavorecido1Tipo,
    fFavorecido1Nome,
    fFavorecido1DataNasc,
    fFavorecido1EndLogradouro,
    fFavorecido1EndNum,
    fFavorecido1EndBairro,
    fFavorecido1EndComplemento,
    fFavorecido1EndCep,
    fFavorecido1TelDdd,
    fFavorecido1TelNum,
    fFavorecido1MeioPag,
    fFavorecido1Cartao,
    fFavorecido1EmpresaNome,
    fFavorecido1EmpresaCnpj,
    fFavorecido1EmpresaRntrc,
    fFavorecido1DocTipo,
    fFavorecido1DocQtde,
    fFavorecido1Doc1Num,
    fContratoNum,
    fIdCliente,
    fDataPartida,
    fDataTermino,
    fVeiculo1Rntrc,
    fVeiculo2Rntrc,
    fVeiculo3Rntrc,
    fVeiculo4Rntrc,
    fDistanciaKm,
    fCargaTipo,
    fCargaNatureza,
    fCargaPeso,
    FCargaPerfil,
    fDocumentoQtde,
    fDoc1Tipo,
    fDoc1Num,
    fDoc1Serie,
    fDoc1Qtde,
    fDoc1Especie,
    fDoc1Cubagem,
    fDoc1Natureza,
    fDoc1Peso,
    fDoc1MercadoriaValor,
    fDoc1PessoaFiscalQtde,
    fDoc1PessoaFiscal1tipo,
    fDoc1PessoaFiscal1Doctipo,
    fDoc1PessoaFiscal1DocNum,
    fDoc1PessoaFiscal1nome,
    fDoc1PessoaFiscal1EndLogradouro,
    fDoc1PessoaFiscal1EndNum,
    fDoc1PessoaFiscal1EndComplemento,
    fDoc1PessoaFiscal1EndBairro,
    fDoc1PessoaFiscal1EndCidadeIbge,
    fDoc1PessoaFiscal1EndCep,
    fDoc2Tipo,
    fDoc2Num,
    fDoc2Serie,
    fDoc2Qtde,
    fDoc2Especie,
    fDoc2Cubagem,
    fDoc2Natureza,
    fDoc2Peso,
    fDoc2MercadoriaValor,
    fDoc2PessoaFiscalQtde,
    fDoc2PessoaFiscal1tipo,
    fDoc2PessoaFiscal1Doctipo,
    fDoc2PessoaFiscal1DocNum,
    fDoc2PessoaFiscal1nome,
    fDoc2PessoaFiscal1EndLogradouro,
    fDoc2PessoaFiscal1EndNum,
    fDoc2PessoaFiscal1EndComplemento,
    fDoc2PessoaFiscal1EndBairro,
    fDoc2PessoaFiscal1EndCidadeIbge,
    fDoc2PessoaFiscal1EndCep,
    fDoc2PessoaFiscal2tipo,
    fDoc2PessoaFiscal2Doctipo,
    fDoc2PessoaFiscal2DocNum,
    fDoc2PessoaFiscal2nome,
    fDoc2PessoaFiscal2EndLogradouro,
    fDoc2PessoaFiscal2EndNum,
    fDoc2PessoaFiscal2EndComplemento,
    fDoc2PessoaFiscal2EndBairro,
    fDoc2PessoaFiscal2EndCidadeIbge,
    fDoc2PessoaFiscal2EndCep,
    fDoc3Tipo,
    fDoc3Num,
    fDoc3Serie,
    fDoc3Qtde,
    fDoc3Especie,
    fDoc3Cubagem,
    fDoc3Natureza,
    fDoc3Peso,
    fDoc3MercadoriaValor,
    fDoc3PessoaFiscalQtde,
    fDoc3PessoaFiscal1tipo,
    fDoc3PessoaFiscal1Doctipo,
    fDoc3PessoaFiscal1DocNum,
    fDoc3PessoaFiscal1nome,
    fDoc3PessoaFiscal1EndLogradouro,
    fDoc3PessoaFiscal1EndNum,
    fDoc3PessoaFiscal1EndComplemento,
    fDoc3PessoaFiscal1EndBairro,
    fDoc3PessoaFiscal1EndCidadeIbge,
    fDoc3PessoaFiscal1EndCep,
    fDoc3PessoaFiscal2tipo,
    fDoc3PessoaFiscal2Doctipo,
    fDoc3PessoaFiscal2DocNum,
    fDoc3PessoaFiscal2nome,
    fDoc3PessoaFiscal2EndLogradouro,
    fDoc3PessoaFiscal2EndNum,
    fDoc3PessoaFiscal2EndComplemento,
    fDoc3PessoaFiscal2EndBairro,
    fDoc3PessoaFiscal2EndCidadeIbge,
    fDoc3PessoaFiscal2EndCep,
    fDoc4Tipo,
    fDoc4Num,
    fDoc4Serie,
    fDoc4Qtde,
    fDoc4Especie,
    fDoc4Cubagem,
    fDoc4Natureza,
    fDoc4Peso,
    fDoc4MercadoriaValor,
    fDoc4PessoaFiscalQtde,
    fDoc4PessoaFiscal1tipo,
    fDoc4PessoaFiscal1Doctipo,
    fDoc4PessoaFiscal1DocNum,
    fDoc4PessoaFiscal1nome,
    fDoc4PessoaFiscal1EndLogradouro,
    fDoc4PessoaFiscal1EndNum,
    fDoc4PessoaFiscal1EndComplemento,
    fDoc4PessoaFiscal1EndBairro,
    fDoc4PessoaFiscal1EndCidadeIbge,
    fDoc4PessoaFiscal1EndCep,
    fDoc4PessoaFiscal2tipo,
    fDoc4PessoaFiscal2Doctipo,
    fDoc4PessoaFiscal2DocNum,
    fDoc4PessoaFiscal2nome,
    fDoc4PessoaFiscal2EndLogradouro,
    fDoc4PessoaFiscal2EndNum,
    fDoc4PessoaFiscal2EndComplemento,
    fDoc4PessoaFiscal2EndBairro,
    fDoc4PessoaFiscal2EndCidadeIbge,
    fDoc4PessoaFiscal2EndCep,
    fRotaId,
    fRotaNome,
    fOrigemCidadeIbge,
    fOrigemCidadeLatitude,
    fOrigemCidadeLongitude,
    fOrigemCidadeCep,
    fDestinoCidadeIbge,
    fDestinoCidadeLatitude,
    fDestinoCidadeLongitude,
    fDestinoCidadeCep,
    fPontoQtde,
    fPonto1PaisNome,
    fObterUf,
    fVeiculoCategoria,
    fPedagioCartaoNum,
    fPedagioIdaVolta,
    fPedagioObterPraca,
    fPedagioRoteirizar,
    fPedagioSolucaoId,
    fPostoQtde,
    fPosto1DocNum,
    fFreteValorBruto,
    fFreteItemQtde,
    fFreteItem1Tipo,
    fFreteItem1TarifaQtde,
    fFreteItem1Valor,
    fParcelaQtde,
    fFarcela1Data,
    fFarcela1EfetivacaoTipo,
    fFarcela1FavorecidoId,
    fFarcela1NumCliente,
    fFarcela1StatusId,
    fFarcela1Tipo,
    fFarcela1Valor,
    fCargaValorUnitario,
    fDiferencafreteCredito,
    fDiferencafreteDebito,
    fDiferencafreteTarifaMotorista,
    fComprovacaoObs,
    fFreteItem2Tipo,
    fFreteItem2TarifaQtde,
    fFreteItem2Valor,
    fDoc1PessoaFiscal2tipo,
    fDoc1PessoaFiscal2Doctipo,
    fDoc1PessoaFiscal2DocNum,
    fDoc1PessoaFiscal2nome,
    fDoc1PessoaFiscal2EndLogradouro,
    fDoc1PessoaFiscal2EndNum,
    fDoc1PessoaFiscal2EndComplemento,
    fDoc1PessoaFiscal2EndBairro,
    fDoc1PessoaFiscal2EndCidadeIbge,
    fDoc1PessoaFiscal2EndCep,
    fFarcela1SubTipo,
    fFarcela2Data,
    fFarcela2EfetivacaoTipo,
    fFarcela2FavorecidoId,
    fFarcela2NumCliente,
    fFarcela2StatusId,
    fFarcela2Tipo,
    fFarcela2Valor,
    fFarcela2SubTipo,
    fPedagioTagEmissorId,
    fVeicAltoDesempIndicador,
    fCargaDestinComercialIndicador,
    fRetornoFreteIndicador,
    fRetornoCep,
    fRetornoDistanciaKm,
    fCiotEmissorClienteDocTipo,
    fCiotEmissorClienteDocNum,
    fCiotEmissorClienteNome,
    fCiotEmissorClienteRntrc,
    fContratacaoTipo,
    fPedagioRoteirizarTipo,
    fId,
    fAnttCiotNum,
    fAnttCancelamentoMotivo,
    fFreteItemTipo,
    fFreteItemValor
};

struct RFields {
    TFields field;
    QString value;
};
using ARFields = QList<RFields>;
using AFields = QList<TFields>;

struct TRecResposta {
    QString codigo; // the reply pair's key
    QString valor;
};
using TArrayReturn = QList<TRecResposta>;

class TReturnPamCard
{
public:
    int codigoResultado = 0;
    int codigoStatus = 0; // not filled by this client
    TArrayReturn retorno; // every reply pair, in reply order

    // One line per pair, each introduced by CR: CR + code + " - " + value.
    QString toString() const;
    // The key of the status pair of an operation's reply (empty when none).
    static QString status(TContext context);
    // Commas and points swapped in one pass ("1.234,56" -> "1,234.56").
    static QString TrocaVirgPPto(const QString &Valor);
};

class TTComunicacaoPamCard
{
public:
    // The operation's name on the wire ("FindCard" ...).
    static QString contextTitle(TContext context);
    // The dotted key of a field identifier; empty outside 0 to 273.
    static QString fieldsTitle(int field);
    // The identifiers an operation needs (only the card look-up has a list).
    static AFields getFields(TContext context);
    // Sends the operation with the keys that have a value, in their order, and
    // returns the reply. Transport and SOAP faults propagate; a reply whose
    // first value is not a whole number raises. `Endereco`/`Transporte`
    // default to the installation's.
    std::unique_ptr<TReturnPamCard> getPamCard(TContext context, const ARFields &keys, const QString &Endereco = {},
                                               const HttpClient *Transporte = nullptr) const;
};
