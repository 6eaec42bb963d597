#pragma once

// Rural properties of livestock producers (KAVRO_PEC.PROPRIEDADE_RURAL): the
// statements of the property list a window hands to the property window, of
// the property's distances, block history and documents, and the rules of
// the property window that need no window.

#include "foundation/RegistroSQL.h"

#include "platform/db/Variant.h"

#include <QString>

class DataSet;
class Query;

namespace PropriedadeRuralSQL {

// An entity's properties (parameter ID_ENTIDADE) with the fields the property
// window reads: the producer's name, person type and CNPJ switch, the city and
// state of the postal code, the collection point, the total distance and the
// block situation of the newest block-history row.
extern const char *const Propriedades;
// The written columns of a property (the joined ones are never written).
const TabelaGravada &TabelaPropriedade();
// The producer's name, person type and CNPJ switch of a new property (ID_ENTIDADE).
extern const char *const Produtor;

// The property's distances (ID_PROPRIEDADE_RURAL), with the company's name and the total.
extern const char *const Distancias;
const TabelaGravada &TabelaDistancia();
// Every company, for the F3 look-up of the distance grid.
extern const char *const PesquisaEmpresas;

// The block history (ID_PROPRIEDADE_RURAL), newest first.
extern const char *const HistoricoBloqueio;
// A block or release of a property.
extern const char *const InsereBloqueio;

// The postal code with its city, joined on the city's id (CEP).
extern const char *const CepCidade;
// The look-up of postal codes in the system's own tables.
extern const char *const PesquisaCep;

// The property's documents not deleted (ID_PROPRIEDADE_RURAL).
extern const char *const Documentos;
const TabelaGravada &TabelaDocumento();
// The file of a document.
extern const char *const GravaArquivoDocumento;
extern const char *const LeArquivoDocumento;
// The service's document types, and the subtypes of one type (CODIGO_TIPO).
extern const char *const TiposDocumento;
extern const char *const SubtiposDocumento;

} // namespace PropriedadeRuralSQL

namespace PropriedadeRural {

// The caption of the producer registration: outside Brazil the configured
// label when there is one; else "Inscrição Estadual" for a natural person
// ('F') whose producer row has a CNPJ (1), "Inscrição Produtor" otherwise.
QString RotuloInscricaoProdutor(int CodigoPaisEmpresa, const QString &Nomenclatura, const QString &TipoEntidade,
                                const Variant &PossuiCnpj);

// "Número ADEPARA" exists only for properties in the state of Pará.
bool MostraAdepara(const QString &UF);

// Whether leaving the postal code looks it up: a code typed (not the empty
// mask) into a new row, or into an existing row where it differs from the
// stored one.
bool ConsultaCepAoSair(bool Inserindo, const QString &Texto, const Variant &Valor, const Variant &Gravado);

// A distance row about to be stored: both distances empty drop the row,
// only one of them is refused ("Informe a distância corretamente! ").
enum class ChecagemDistancia { Aceita, Descarta, Recusa };
ChecagemDistancia ChecaDistancia(const Variant &Asfalto, const Variant &Terra);
// Paved plus dirt road; an empty distance counts as 0.
double DistanciaTotal(const Variant &Asfalto, const Variant &Terra);

// The caption of a block-history type: "Desbloqueada" for 'D', "Bloqueada" otherwise.
QString DescricaoTipoBloqueio(const QString &Tipo);

// The dataset is open with a row being edited or inserted.
bool Editando(const DataSet *Dados);
// Writes what a list of the property has pending at once (distances,
// documents), behind a savepoint when a transaction is open, so a refused
// row leaves the rest of the transaction intact; on failure the list's
// changes are dropped and the error goes on.
void GravaNaHora(Query &Lista);

} // namespace PropriedadeRural
